#pragma once

#include "patient/BeforeAfterRecordings.h"
#include "patient/PatientDocument.h"
#include "shell/ui/ToolWindow.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QShowEvent;

namespace tiravel {

class PatientFileDialogs;
struct PatientSummary;
struct RecordOutcome;

// The patient record: the document of the current patient, the list of the
// records of the data folder, and the pages that feed and read the document
// (anamnesis, pathology, self-assessment, before/after, summary report).
// The tools reach its document and its before/after page through the two
// interfaces it implements.
class TFormPatient final : public ToolWindow, public PatientDocument, public BeforeAfterRecordings {
public:
    explicit TFormPatient(const WindowContext& context);
    ~TFormPatient() override;

    void FormCreate() override;

    // --- What the tools use --------------------------------------------------------
    void appendPatientLine(const std::string& text, const LineStyle& style = {}) override;
    std::string patientLine(int index) const override;
    std::vector<std::string> documentLines() const override;
    std::string recordName() const override;
    // The name typed in the summary tab (EditSummaryName).
    std::string summaryName() const override;
    void UpdateAAvant(const std::string& fileName) override;
    void UpdateAApres(const std::string& fileName) override;
    // Selects the page that compares the indicators before and after therapy.
    void showBeforeAfterPage() override;

    // --- The record ------------------------------------------------------------------
    void FormActivate();
    void FileListClick();
    void FileListBoxChange();
    void sbNewClick();
    void sbClearSpaceClick();
    void sbSaveClick();
    void sbQuitClick();
    void sbErasePatientClick();
    void sbHelpClick();
    void PageControlPatientChange();
    void UpdatePatientName(int option);
    void UpdateSummaryFromPatientFile();
    void ClearMarkers();
    void ClearAutoEvaluation();
    void ClearId();
    void ClearEndurance();

    // --- Pages -----------------------------------------------------------------------
    void TreeViewClick();
    void ListPathoClick();
    void EditSearchChange();
    void sbSavePathoClick();
    void sbPatientClick(); // saves the self-assessment into the document
    void sbAAvantClick();
    void sbAApresClick();
    void sbGenerateFileClick();

    // The page shown, by its name ("TabAvantApres").
    QString currentPageName() const;
    const PatientSummary& summary() const;
    // Where the file dialogs come from (the standard ones by default).
    void setFileDialogs(PatientFileDialogs& dialogs);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct Controls;

    void buildLeftColumn(QWidget* panel);
    void buildAnamnesisPage();
    void setTexts();
    void loadAnamnesisTree();
    void fillClassificationList();
    void refreshList();
    void selectCurrentPatient();
    // Shows what went wrong in a record operation; true when nothing did.
    bool report(const RecordOutcome& outcome);
    // "Patient record of <open record's name>".
    void showCaption();
    void updateRecording(bool before, const std::string& fileName);
    void chooseRecording(bool before);
    std::string defaultName() const;
    std::filesystem::path referenceFile(const char* name) const;

    std::unique_ptr<Controls> c_;
};

} // namespace tiravel
