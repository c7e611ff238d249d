#pragma once

#include "core/LanguageTexts.h"
#include "patient/PatientStore.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tiravel {

class RecordEditor;

// What went wrong in a record operation; the window words the message.
enum class RecordProblem {
    None,
    RefusedName,     // subject: the typed name
    Unsaved,         // subject: the path of the record that could not be written
    Unreadable,      // subject: the file name; reason: what the reader found
    Unnamed,         // subject: a listed file without a patient name before its first "-" or "."
    NotErased,       // subject: the record's file name
    MissingTemplate, // subject: the path of the blank record's template
};

struct RecordOutcome {
    RecordProblem problem = RecordProblem::None;
    std::string subject;
    std::string reason;

    bool ok() const { return problem == RecordProblem::None; }
};

// The patient name that a name typed for "save as" gives, or an empty name
// when the name is refused: one that leads out of the data folder, one that
// starts with "." (a hidden file), one with a line break or another control
// character, one whose file name would be longer than a folder holds (255
// bytes) and one without characters before its first "-" or "." (a record
// without a patient name, never saved on leave).
std::string patientNameOfTypedName(std::string_view typed, std::string_view defaultName);

// The open patient record and what happens to it: opening a record of the
// data folder, starting a blank record from the template of the language,
// saving under a typed name, erasing a record, and the save-on-leave rule:
// when the user leaves a changed record (for another one, a blank record or
// by closing the window) it is written under its patient name first, and
// the leaving stops when that fails. A record left unchanged since it was
// shown or saved is not written again: opening a record right after the
// start must not replace the file of an earlier unnamed record with the
// blank template.
//
// The open record's name is kept in openName, the program-wide name that
// the recorder also reads to name its recordings.
class PatientRecordSession {
public:
    PatientRecordSession(std::function<std::filesystem::path()> dataFolder, std::function<Language()> language,
        std::string& openName, RecordEditor& editor);

    // The open record's patient name; empty before the first start.
    const std::string& name() const { return openName_; }
    // The records of the data folder.
    PatientStore store() const;
    // True when the listed record file is the open record (same name with
    // an ".RTF" extension, the case of the name counted).
    bool isOpen(std::string_view listedFile) const;

    // The first showing of the window: a record without a name takes the
    // default name, and the blank template is shown. The template being
    // missing is a problem of its own (the window keeps quiet about it at
    // start).
    RecordOutcome start();
    // Saves the open record when it changed; Unsaved when it could not be.
    RecordOutcome leave();
    // Leaves the open record and opens a listed record file; a listed file
    // that no longer exists keeps the shown text under its name. On
    // Unreadable the open record and its name stay; so they do on Unnamed,
    // a file whose name gives no patient name (its record could never be
    // saved on leave, so changes to it would be lost).
    RecordOutcome select(std::string_view listedFile);
    // Leaves the open record and shows a blank one under the default name.
    // Only Unsaved stops it; a template problem is reported but the blank
    // record is shown anyway (empty without its template).
    RecordOutcome startBlank();
    // Names the open record after the typed name and writes it. A refused
    // name changes nothing; on Unsaved the record keeps its new name.
    RecordOutcome saveAs(std::string_view typed);
    // Erases a listed record (kept aside by the store) without saving the
    // open one, then shows a blank record under the default name. On
    // NotErased nothing changes.
    RecordOutcome erase(std::string_view listedFile);

private:
    RecordOutcome showBlank();
    RecordOutcome loadTemplate();
    RecordOutcome load(const std::filesystem::path& file);
    RecordOutcome write(const std::string& fileName);
    std::string defaultName() const;

    std::function<std::filesystem::path()> dataFolder_;
    std::function<Language()> language_;
    std::string& openName_;
    RecordEditor& editor_;
};

} // namespace tiravel
