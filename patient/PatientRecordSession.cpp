/*
 * Opens, saves, renames and erases patient records in the data folder for the patient window. It
 * works through the RecordEditor that shows the record and an open name that the caller owns.
 * Every switch first calls leave, which writes the open record back when the editor reports
 * changes and stops on that failure, so no edit is dropped. Problems come back as RecordOutcome
 * values. A blank record is the language's template from the reference folder.
 */
#include "PatientRecordSession.h"

#include "AnamnesisTree.h"
#include "RecordEditor.h"
#include "RtfReader.h"
#include "RtfWriter.h"

namespace tiravel {

namespace fs = std::filesystem;

namespace {

// The program writes its records with this extension; the list shows the
// files as they are on disk, whatever the case of theirs.
constexpr std::string_view kRecordExtension = ".RTF";
constexpr std::size_t kLongestFileName = 255; // bytes, the file systems' limit

// A line break or a tab in a file name would show as another name, or none.
bool hasControlCharacter(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

} // namespace

std::string patientNameOfTypedName(std::string_view typed, std::string_view defaultName)
{
    // These names are refused with an empty string: names that leave the data folder, empty names,
    // names starting with a dot, names with control characters, and names over 255 bytes once the
    // extension is added.
    if (leavesDataFolder(typed) || typed.empty() || typed.front() == '.' || hasControlCharacter(typed))
        return {};
    const std::string fileName = withExtension(typed, kRecordExtension);
    if (fileName.size() > kLongestFileName)
        return {};
    return patientNameFromFileName(fileName, defaultName);
}

// Folder and language are functions read at each call, so a change to either applies to the next
// operation. openName_ and editor_ are references the caller keeps alive.
PatientRecordSession::PatientRecordSession(std::function<fs::path()> dataFolder, std::function<Language()> language,
    std::string& openName, RecordEditor& editor)
    : dataFolder_(std::move(dataFolder))
    , language_(std::move(language))
    , openName_(openName)
    , editor_(editor)
{
}

PatientStore PatientRecordSession::store() const
{
    return PatientStore(dataFolder_());
}

bool PatientRecordSession::isOpen(std::string_view listedFile) const
{
    return withExtension(listedFile, kRecordExtension) == openName_ + std::string(kRecordExtension);
}

RecordOutcome PatientRecordSession::start()
{
    // The template is loaded even when a name is already set; only an empty name is replaced by
    // the default.
    if (openName_.empty())
        openName_ = defaultName();
    return loadTemplate();
}

RecordOutcome PatientRecordSession::loadTemplate()
{
    const fs::path file = dataFolder_() / "reference" / recordTemplateName(language_());
    std::error_code ignored;
    if (!fs::exists(file, ignored))
        return {RecordProblem::MissingTemplate, file.string(), {}};
    return load(file);
}

RecordOutcome PatientRecordSession::leave()
{
    // There is nothing to save without an open name or without changes. The file is named after
    // openName_ with ".rtf".
    if (openName_.empty() || !editor_.changed())
        return {};
    return write(openName_ + ".rtf");
}

RecordOutcome PatientRecordSession::select(std::string_view listedFile)
{
    const std::string fileName = withExtension(listedFile, kRecordExtension);
    const std::string name = patientNameFromFileName(fileName, defaultName());
    if (name.empty())
        return {RecordProblem::Unnamed, std::string(listedFile), {}};
    // Leaving first means a failed save aborts the switch, with the old record still on screen and
    // still named.
    if (RecordOutcome left = leave(); !left.ok())
        return left;
    const fs::path file = store().find(fileName);
    std::error_code ignored;
    // A listed name with no file on disk keeps the current document on screen, under the new name.
    if (fs::exists(file, ignored)) {
        if (RecordOutcome loaded = load(file); !loaded.ok())
            return loaded;
    }
    openName_ = name;
    return {};
}

RecordOutcome PatientRecordSession::startBlank()
{
    if (RecordOutcome left = leave(); !left.ok())
        return left;
    return showBlank();
}

RecordOutcome PatientRecordSession::saveAs(std::string_view typed)
{
    const std::string name = patientNameOfTypedName(typed, defaultName());
    if (name.empty())
        return {RecordProblem::RefusedName, std::string(typed), {}};
    // The name is set before writing, so it holds even if the save fails.
    openName_ = name;
    return write(withExtension(typed, kRecordExtension));
}

RecordOutcome PatientRecordSession::erase(std::string_view listedFile)
{
    const std::string fileName = withExtension(listedFile, kRecordExtension);
    if (!store().erase(fileName))
        return {RecordProblem::NotErased, fileName, {}};
    // Any successful erase replaces the screen with a blank record, whichever file was erased.
    return showBlank();
}

// Without its template a blank record is an empty document: the record
// that was open must not stay on screen under the blank record's name.
RecordOutcome PatientRecordSession::showBlank()
{
    RecordOutcome shown = loadTemplate();
    if (!shown.ok())
        editor_.showNothing();
    // The default name is set whether or not the template loaded.
    openName_ = defaultName();
    return shown;
}

RecordOutcome PatientRecordSession::load(const fs::path& file)
{
    RtfReadResult read = readRtfFile(file);
    // On a read failure the editor is left untouched, and the outcome carries only the file name
    // and the reader's error.
    if (!read.ok)
        return {RecordProblem::Unreadable, file.filename().string(), read.error};
    editor_.showRecord(std::move(read.document));
    return {};
}

RecordOutcome PatientRecordSession::write(const std::string& fileName)
{
    const PatientStore records = store();
    if (!records.save(fileName, writeRtf(editor_.shownRecord())))
        return {RecordProblem::Unsaved, (records.folder() / fileName).string(), {}};
    // markSaved runs only after a successful save, so changed() stays true and the next leave
    // tries again.
    editor_.markSaved();
    return {};
}

std::string PatientRecordSession::defaultName() const
{
    return defaultPatientName(language_());
}

} // namespace tiravel
