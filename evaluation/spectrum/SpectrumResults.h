#pragma once

#include "SpectrogramMail.h"
#include "analysis/IndicatorValues.h"
#include "patient/BeforeAfterRecordings.h"
#include "patient/PatientDocument.h"
#include "platform/ErrorReporter.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tiravel {

// The spectrum screen's results handed on: its pictures and the indicator
// block of the loaded sound into the patient record, the expert dumps and
// the spectrogram by mail. The screen draws and saves the pictures; this
// decides their names, folders and lines.
class SpectrumResults {
public:
    // Writes the screen's picture at path, first stamped with stampText when
    // that is not empty (expert mode); false when the file is not written.
    using PictureWriter = std::function<bool(const std::filesystem::path& path, const std::string& stampText)>;

    SpectrumResults(ProgramState& state, PatientDocument& patient, BeforeAfterRecordings& beforeAfter,
        DataFolders& folders, ErrorReporter& errors);

    // The picture saved in the working folder under its name (the title, the
    // summary name, in expert mode the date stamp from today's date as the
    // system shows it, and the next image counter), with its three lines in
    // the record. Returns its full path; empty, after an error message, when
    // it could not be written.
    std::string AddNameAndSave(const std::string& title, const std::string& today, const PictureWriter& write);

    // The patient button's pictures: the top spectrogram and the bottom
    // panel, whose paths the summary report takes.
    void savePatientPictures(const std::string& today, const PictureWriter& spectrogram, const PictureWriter& bottom);

    // The indicator block of the loaded sound (full path, empty when none):
    // its heading, the date line (dateText: the file's date and time when
    // soundDate, in seconds since the epoch, is above 0, else today), the
    // five indicators; then the sound becomes the patient's recording before
    // or after therapy when its name says so.
    void appendIndicatorBlock(const std::string& soundPath, std::int64_t soundDate, const std::string& dateText,
        const IndicatorValues& values);

    // The sound (full path) becomes the patient's recording before or after
    // therapy when its name says so; otherwise nothing changes.
    void classifyRecording(const std::string& soundPath);

    // A dump written in the current folder; false, after an error message,
    // when it could not be.
    bool writeDump(const std::string& fileName, const std::string& text);

    // The spectrogram mailed to the typed recipients when a sound is loaded
    // and the mail settings of the settings file are there; the progress goes
    // to the expert memo. The picture's path becomes the report's spectrogram.
    void mailSpectrogram(SpectrogramMail& mail, bool soundLoaded, const std::string& recipients,
        const std::string& today, const PictureWriter& spectrogram);

private:
    ProgramState& state_;
    PatientDocument& patient_;
    BeforeAfterRecordings& beforeAfter_;
    DataFolders& folders_;
    ErrorReporter& errors_;
};

} // namespace tiravel
