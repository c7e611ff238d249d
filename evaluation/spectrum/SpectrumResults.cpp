/*
 * Turns the spectrum screen's output into saved files and patient-record lines. Pictures are drawn
 * by caller-supplied PictureWriter callbacks. AddNameAndSave picks the folder, file name and
 * expert stamp, then appends the saved picture's lines to the patient document;
 * savePatientPictures and mailSpectrogram both go through it and keep the returned paths in the
 * shared program state. The indicator block is appended line by line, then the sound's file name
 * decides whether it becomes the before- or after-therapy recording. A failed write is reported
 * through the error reporter and adds nothing to the record.
 */
#include "SpectrumResults.h"

#include "PatientResults.h"
#include "ResultDumps.h"
#include "patient/SelfAssessment.h"
#include "shell/MailSettings.h"
#include "shell/StartupSettings.h"

namespace tiravel {

namespace {

// Prefix of the error text; the full path, in double quotes, is appended after it.
constexpr TriText kFileNotCreated {"Impossible de créer le fichier ", "Cannot create the file ",
    "No se puede crear el archivo "};
constexpr TriText kFileErrorHeading {"Erreur de fichier", "File error", "Error de archivo"};

// Keeps only the last path component, so headings and classification see the bare file name.
std::string fileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

SpectrumResults::SpectrumResults(ProgramState& state, PatientDocument& patient, BeforeAfterRecordings& beforeAfter,
    DataFolders& folders, ErrorReporter& errors)
    : state_(state)
    , patient_(patient)
    , beforeAfter_(beforeAfter)
    , folders_(folders)
    , errors_(errors)
{
}

std::string SpectrumResults::AddNameAndSave(const std::string& title, const std::string& today,
    const PictureWriter& write)
{
    const std::filesystem::path folder = folders_.prepareWorkingFolder();
    const bool expert = state_.expertMode;
    // Outside expert mode the stamp and its text stay empty, so the name carries no date and the
    // writer draws no stamp.
    const std::string stamp = expert ? expertDateStamp(today) : std::string();
    const std::string stampText
        = expert ? pictureStampText(patient_.patientLine(0), patient_.patientLine(1), stamp) : std::string();
    // The counter is incremented before the write, so a failed save still uses up its number and a
    // later picture never takes the same name.
    const std::string name = pictureFileName(title, patient_.summaryName(), stamp, ++state_.imageCounter);
    const std::filesystem::path path = folder / name;
    // On failure no record lines are added, and the empty return tells callers to keep the path
    // they already had.
    if (!write(path, stampText)) {
        const Language language = state_.language();
        errors_.DisplayError(kFileNotCreated.in(language) + ("\"" + path.string() + "\""),
            kFileErrorHeading.in(language));
        return {};
    }
    for (const std::string& line : savedPictureLines(title, name, folder.string(), state_.language()))
        patient_.appendPatientLine(line);
    return path.string();
}

void SpectrumResults::savePatientPictures(const std::string& today, const PictureWriter& spectrogram,
    const PictureWriter& bottom)
{
    const Language language = state_.language();
    SavedPictures& pictures = state_.pictures;
    // Each picture is saved on its own; when one fails, its previously stored path stays in place.
    const std::string spectrum = AddNameAndSave(kSpectrumPictureTitle.in(language), today, spectrogram);
    if (!spectrum.empty())
        pictures.spectrogram = spectrum;
    const std::string power = AddNameAndSave(kPowerPictureTitle.in(language), today, bottom);
    if (!power.empty())
        pictures.power = power;
}

void SpectrumResults::appendIndicatorBlock(const std::string& soundPath, std::int64_t soundDate,
    const std::string& dateText, const IndicatorValues& values)
{
    const Language language = state_.language();
    const std::string fileName = fileNameOf(soundPath);
    patient_.appendPatientLine(indicatorsHeadingLine(fileName, language));
    patient_.appendPatientLine(indicatorsDateLine(soundDate, dateText, language));
    for (const std::string& line : indicatorLines(values, language))
        patient_.appendPatientLine(line);
    // Runs after the block is written and looks only at the file name; an empty soundPath gives an
    // empty name.
    classifyRecording(soundPath);
}

void SpectrumResults::classifyRecording(const std::string& soundPath)
{
    const std::string fileName = fileNameOf(soundPath);
    switch (recordingMomentOfFileName(fileName)) {
    case RecordingMoment::After: beforeAfter_.UpdateAApres(fileName); break;
    case RecordingMoment::Before: beforeAfter_.UpdateAAvant(fileName); break;
    case RecordingMoment::None: break;
    }
}

bool SpectrumResults::writeDump(const std::string& fileName, const std::string& text)
{
    std::error_code error;
    // The error_code overload keeps current_path from throwing; only the write result decides
    // success.
    const std::filesystem::path file = std::filesystem::current_path(error) / fileName;
    if (writeDumpFile(file, text))
        return true;
    const Language language = state_.language();
    errors_.DisplayError(kFileNotCreated.in(language) + ("\"" + file.string() + "\""), kFileErrorHeading.in(language));
    return false;
}

void SpectrumResults::mailSpectrogram(SpectrogramMail& mail, bool soundLoaded, const std::string& recipients,
    const std::string& today, const PictureWriter& spectrogram)
{
    // Settings are reread from the data folder on every call; when prepare refuses, nothing is
    // saved and nothing is sent.
    const MailSettings settings = readMailSettings(folders_.dataFolder() / kSettingsFileName);
    if (!mail.prepare(soundLoaded, settings, recipients))
        return;
    const std::string picture = AddNameAndSave(kMailPictureTitle, today, spectrogram);
    if (!picture.empty())
        state_.pictures.spectrogram = picture;
    // send receives the picture path, which is empty when saving failed.
    mail.send(settings, recipients, picture, today);
}

} // namespace tiravel
