// The naming rules of recordings, records and the files written beside
// them, on names typed by the user or read from a record. The input's
// NUL-separated fields are: a patient name, a date, a typed or file name,
// a title, and four bytes of counter.

#include "FuzzSupport.h"

#include "audio/RecordingSession.h"
#include "evaluation/spectrum/PatientResults.h"
#include "evaluation/spectrum/ResultDumps.h"
#include "patient/PatientRecordSession.h"
#include "patient/PatientStore.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tiravel;
    std::vector<std::string> parts = fuzz::fields(fuzz::bytes(data, size), '\0');
    parts.resize(std::max<std::size_t>(parts.size(), 5));
    const std::string& patient = parts[0];
    const std::string& date = parts[1];
    const std::string& name = parts[2];
    const std::string& title = parts[3];
    std::int32_t counter = 0;
    std::memcpy(&counter, parts[4].data(), std::min<std::size_t>(parts[4].size(), sizeof counter));

    const std::string suggested = suggestedSoundName(patient, date, counter);
    fuzz::check(suggested.ends_with(".wav"), "a suggested sound name ends in .wav");
    fuzz::check(withWavExtension(name).ends_with(".WAV"), "a saved sound name ends in .WAV");
    for (Language language : {Language::French, Language::English, Language::Spanish})
        (void)lastSoundText(name, static_cast<std::uint32_t>(counter), language);

    const std::string typedPatient = patientNameOfTypedName(name, "nouveau");
    fuzz::check(typedPatient.empty() || !leavesDataFolder(typedPatient + ".rtf"),
        "a typed record name never leads out of the data folder");
    (void)patientNameFromFileName(name, "nouveau");
    (void)withExtension(name, ".rtf");

    const std::string picture = pictureFileName(title, patient, date, counter);
    fuzz::check(picture.find_first_of("/\\") == std::string::npos, "a picture lands in the working folder");
    fuzz::check(picture.ends_with(".bmp"), "a picture's name ends in .bmp");
    (void)f0DumpFileName(name);
    return 0;
}
