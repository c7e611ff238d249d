/*
 * Builds and runs the patient record window: a left column listing the record files with the
 * record buttons, and five tab pages for the anamnesis editor with its reference tree, the
 * pathology choice, the self-assessment, the before/after indicators and the summary report.
 * `Controls` holds the widgets together with the record session, the edit box, the summary and the
 * loaded anamnesis tree. Every file operation goes through the session, and its `RecordOutcome` is
 * passed to `report`, which shows a localized message. Opening a record runs `FileListClick` and
 * then `FileListBoxChange`, which clears the per-patient values and rebuilds the summary from the
 * document lines. `FormCreate` starts the session only on its first call; later calls only refresh
 * the texts and the tree.
 */
#include "TFormPatient.h"

#include "BeforeAfterPage.h"
#include "PathologyPage.h"
#include "PatientFileDialogs.h"
#include "RecordEditBox.h"
#include "RichTextMapping.h"
#include "SelfAssessmentPage.h"
#include "SummaryPage.h"
#include "analysis/IndicatorValues.h"
#include "audio/SoundRecorder.h"
#include "core/LanguageTexts.h"
#include "core/TextRules.h"
#include "evaluation/PhonationAverages.h"
#include "evaluation/spectrum/EvaluationScreen.h"
#include "patient/AnamnesisTree.h"
#include "patient/PatientRecordSession.h"
#include "patient/PatientSummary.h"
#include "platform/ErrorReporter.h"
#include "platform/Shell.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/ui/ShortDates.h"
#include "shell/ui/WindowPresenter.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tiravel {

namespace fs = std::filesystem;

namespace {

// The point size that typing returns to after `TreeViewClick` inserts an anamnesis entry in its
// own size.
constexpr int kDocumentPointSize = 12;
constexpr std::size_t kClassificationCodeLength = 4;
// Followed by the session's record name in the window title set by `showCaption`.
constexpr TriText kCaptionPrefix {"Fiche patient de ", "Patient record of ", "Ficha del paciente de "};
constexpr TriText kNameLine {"Nom: ", "Name: ", "Nombre: "};
// Used for `RecordProblem::Unreadable`, whose subject is followed by the outcome's reason in
// parentheses.
constexpr TriText kUnreadableRecord {"Fiche illisible: ", "Unreadable record: ", "Ficha ilegible: "};
constexpr TriText kUnreadableHint {"La fiche ouverte reste affichée; le fichier n'a pas été modifié.",
    "The open record stays on screen; the file was not changed.",
    "La ficha abierta sigue en pantalla; el archivo no se ha modificado."};
constexpr TriText kUnsaved {"La fiche n'a pas pu être enregistrée: ", "The record could not be saved: ",
    "No se pudo guardar la ficha: "};
constexpr TriText kUnsavedHint {"Vérifiez l'espace disque et les droits du dossier; la version précédente est conservée.",
    "Check the disk space and the folder's permissions; the previous version is kept.",
    "Compruebe el espacio en disco y los permisos de la carpeta; se conserva la versión anterior."};
constexpr TriText kRefusedName {"Nom de fiche refusé: ", "Record name refused: ", "Nombre de ficha rechazado: "};
constexpr TriText kRefusedHint {"Tapez un nom simple sur une ligne, qui commence par une lettre, sans \"/\", \"\\\" ni \"..\", de 250 octets au plus: la fiche est rangée dans le dossier des données.",
    "Type a plain name on one line that starts with a letter, without \"/\", \"\\\" or \"..\", of 250 bytes at most: the record is kept in the data folder.",
    "Escriba un nombre simple en una línea que empiece por una letra, sin \"/\", \"\\\" ni \"..\", de 250 bytes como máximo: la ficha se guarda en la carpeta de datos."};
constexpr TriText kUnnamedRecord {"Fiche sans nom de patient: ", "Record without a patient name: ",
    "Ficha sin nombre de paciente: "};
constexpr TriText kUnnamedHint {
    "Le nom du fichier doit commencer par le nom du patient avant tout \"-\" ou \".\"; renommez-le. Le fichier n'a pas été modifié.",
    "The file's name must start with the patient's name before any \"-\" or \".\"; rename it. The file was not changed.",
    "El nombre del archivo debe empezar por el nombre del paciente antes de cualquier \"-\" o \".\"; cámbielo. El archivo no se ha modificado."};
constexpr TriText kNotErased {"La fiche n'a pas pu être effacée: ", "The record could not be erased: ",
    "No se pudo borrar la ficha: "};
// Shown only once the window has been created; at the program's start `report` stays silent for
// this problem.
constexpr TriText kMissingTemplate {"Fichier introuvable: ", "File not found: ", "Archivo no encontrado: "};
constexpr TriText kClassificationLabel {"Classification", "Classification", "Clasificación"};
constexpr TriText kChooseRecording {"Choisir un enregistrement de /a/", "Choose a recording of /a/",
    "Elegir una grabación de /a/"};
constexpr TriText kSaveReport {"Enregistrer la fiche bilan", "Save the summary file", "Guardar la ficha balance"};

// Returns the raw bytes that `refreshList` stored in the item, not its displayed text, so a name
// that is not valid UTF-8 still matches its file on disk.
std::string listedFileName(const QListWidgetItem& item)
{
    return item.data(Qt::UserRole).toByteArray().toStdString();
}

// Converts a UTF-8 `std::string` for display.
QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// The caption is left empty here; `setTexts` fills it in the current language.
QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Widgets are owned by their Qt parents, and the record objects are owned through `unique_ptr`.
// `lastInserted` points into `tree` and must be reset whenever `tree` is replaced.
struct TFormPatient::Controls {
    QTabWidget* pages = nullptr;
    QWidget* tabAnamnese = nullptr;
    QWidget* tabPathologie = nullptr;
    QWidget* tabAutoEvaluation = nullptr;
    QWidget* tabAvantApres = nullptr;
    QWidget* tabBilan = nullptr;

    QLabel* LabelActiveTitle = nullptr;
    QLabel* LabelActive = nullptr;
    QLabel* LabelSaveAs = nullptr;
    QLineEdit* EditNew = nullptr;
    QPushButton* sbSave = nullptr;
    QLabel* LabelList = nullptr;
    QListWidget* FileListBox = nullptr;
    QPushButton* sbNew = nullptr;
    QPushButton* sbClearSpace = nullptr;
    QPushButton* sbErasePatient = nullptr;
    QPushButton* sbQuit = nullptr;
    QPushButton* sbHelp = nullptr;

    QTextEdit* RichEdit = nullptr;
    QLabel* LabelLongRecord = nullptr;
    QTreeWidget* TreeView = nullptr;

    PathologyPage* pathology = nullptr;
    SelfAssessmentPage* selfAssessment = nullptr;
    BeforeAfterPage* beforeAfter = nullptr;
    SummaryPage* summaryPage = nullptr;

    // Declared before `session`, which holds a reference to it; members are destroyed in reverse
    // order, so the session goes first.
    std::unique_ptr<RecordEditBox> editBox;
    std::unique_ptr<PatientRecordSession> session;
    PatientSummary summary;
    std::vector<AnamnesisEntry> tree;
    // The entry inserted by the last tree click; clicking that same entry again inserts nothing.
    const AnamnesisEntry* lastInserted = nullptr;
    // False until the first `FormCreate` finishes; it keeps `session->start()` from running on
    // later calls and enables the missing-template message.
    bool created = false;
    std::unique_ptr<PatientFileDialogs> standardDialogs;
    // Non-owning: either `standardDialogs` or the object given to `setFileDialogs`.
    PatientFileDialogs* dialogs = nullptr;
};

TFormPatient::TFormPatient(const WindowContext& context)
    : ToolWindow(context, "FormPatient", {"Fiche patient", "Patient record", "Ficha del paciente"})
    , c_(std::make_unique<Controls>())
{
    // The presenter-based dialogs are the default until `setFileDialogs` replaces the pointer.
    c_->standardDialogs = std::make_unique<PresentedPatientFileDialogs>(context.presenter);
    c_->dialogs = c_->standardDialogs.get();
    auto* row = new QHBoxLayout;
    auto* left = new QWidget(this);
    left->setObjectName("PanelLeft");
    c_->pages = new QTabWidget(this);
    c_->pages->setObjectName("PageControl");
    row->addWidget(left);
    row->addWidget(c_->pages, 1);
    // The tab widget takes all spare width; the left panel is fixed at 210 pixels in
    // `buildLeftColumn`.
    body().addLayout(row, 1);

    // Tabs are added with empty titles; `setTexts` names them, so these calls fix the tab order
    // used by `indexOf`.
    const auto addPage = [this](const char* name) {
        auto* page = new QWidget(c_->pages);
        page->setObjectName(QString::fromLatin1(name));
        c_->pages->addTab(page, QString());
        return page;
    };
    c_->tabAnamnese = addPage("TabAnamnese");
    c_->tabPathologie = addPage("TabPathologie");
    c_->tabAutoEvaluation = addPage("TabAutoEvaluation");
    c_->tabAvantApres = addPage("TabAvantApres");
    c_->tabBilan = addPage("TabBilan");

    // Both builders must run before `editBox` is made, because it takes references to `RichEdit`
    // and `LabelLongRecord`, which `buildAnamnesisPage` creates.
    buildLeftColumn(left);
    buildAnamnesisPage();
    c_->pathology = new PathologyPage(c_->tabPathologie);
    (new QVBoxLayout(c_->tabPathologie))->addWidget(c_->pathology);
    c_->pathology->setSaveAction([this] { sbSavePathoClick(); });
    // The language is read through the callable each time it is needed, so the edit box follows
    // language switches; the captured state must outlive this window.
    c_->editBox = std::make_unique<RecordEditBox>(*c_->RichEdit, *c_->LabelLongRecord,
        [&state = context.state] { return state.language(); });
    DataFolders& folders = context.folders;
    // The data folder and language are likewise supplied as callables, evaluated when the session
    // needs them.
    c_->session = std::make_unique<PatientRecordSession>([&folders] { return folders.dataFolder(); },
        [&state = context.state] { return state.language(); }, context.state.currentPatientName, *c_->editBox);
    c_->selfAssessment = new SelfAssessmentPage(c_->tabAutoEvaluation);
    (new QVBoxLayout(c_->tabAutoEvaluation))->addWidget(c_->selfAssessment);
    c_->selfAssessment->setSaveAction([this] { sbPatientClick(); });
    c_->beforeAfter = new BeforeAfterPage(c_->tabAvantApres);
    (new QVBoxLayout(c_->tabAvantApres))->addWidget(c_->beforeAfter);
    c_->beforeAfter->setChooseActions([this] { sbAAvantClick(); }, [this] { sbAApresClick(); });
    c_->summaryPage = new SummaryPage(c_->tabBilan);
    (new QVBoxLayout(c_->tabBilan))->addWidget(c_->summaryPage);
    c_->summaryPage->setGenerateAction([this] { sbGenerateFileClick(); });
    // Every tab switch rebuilds the summary from the document, so the summary page and
    // self-assessment reflect edits made on other tabs.
    connect(c_->pages, &QTabWidget::currentChanged, this, [this] { PageControlPatientChange(); });
    resize(1200, 760);
}

TFormPatient::~TFormPatient() = default;

void TFormPatient::buildLeftColumn(QWidget* panel)
{
    auto* column = new QVBoxLayout(panel);
    c_->LabelActiveTitle = label(panel, "LabelActiveTitle");
    c_->LabelActive = label(panel, "LabelActive");
    // The open record's name is shown bold and two points larger than the label's default font.
    QFont bold = c_->LabelActive->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    c_->LabelActive->setFont(bold);
    c_->LabelSaveAs = label(panel, "LabelSaveAs");
    c_->EditNew = new QLineEdit(panel);
    c_->EditNew->setObjectName("EditNew");
    c_->sbSave = button(panel, "sbSave");
    c_->LabelList = label(panel, "LabelList");
    c_->FileListBox = new QListWidget(panel);
    c_->FileListBox->setObjectName("FileListBox");
    c_->sbNew = button(panel, "sbNew");
    c_->sbClearSpace = button(panel, "sbClearSpace");
    c_->sbErasePatient = button(panel, "sbErasePatient");
    c_->sbQuit = button(panel, "sbQuit");
    c_->sbHelp = button(panel, "sbHelp");
    for (QWidget* w : std::initializer_list<QWidget*> {c_->LabelActiveTitle, c_->LabelActive, c_->LabelSaveAs,
             c_->EditNew, c_->sbSave, c_->LabelList})
        column->addWidget(w);
    // Only the file list stretches; the labels and buttons keep their natural height.
    column->addWidget(c_->FileListBox, 1);
    for (QWidget* w : std::initializer_list<QWidget*> {c_->sbNew, c_->sbClearSpace, c_->sbErasePatient,
             c_->sbQuit, c_->sbHelp})
        column->addWidget(w);
    panel->setFixedWidth(210);

    connect(c_->sbSave, &QPushButton::clicked, this, [this] { sbSaveClick(); });
    // Pressing Return in the name box saves exactly like the Confirm button.
    connect(c_->EditNew, &QLineEdit::returnPressed, this, [this] { sbSaveClick(); });
    connect(c_->sbNew, &QPushButton::clicked, this, [this] { sbNewClick(); });
    connect(c_->sbClearSpace, &QPushButton::clicked, this, [this] { sbClearSpaceClick(); });
    connect(c_->sbErasePatient, &QPushButton::clicked, this, [this] { sbErasePatientClick(); });
    connect(c_->sbQuit, &QPushButton::clicked, this, [this] { sbQuitClick(); });
    connect(c_->sbHelp, &QPushButton::clicked, this, [this] { sbHelpClick(); });
    // A click or an activation first selects the record and then rebuilds the summary;
    // `FileListBoxChange` runs whatever the outcome of the selection.
    const auto open = [this] {
        FileListClick();
        FileListBoxChange();
    };
    connect(c_->FileListBox, &QListWidget::itemClicked, this, open);
    connect(c_->FileListBox, &QListWidget::itemActivated, this, open);
}

void TFormPatient::buildAnamnesisPage()
{
    QWidget* page = c_->tabAnamnese;
    auto* splitter = new QSplitter(page);
    auto* record = new QWidget(splitter);
    c_->LabelLongRecord = label(record, "LabelLongRecord");
    c_->LabelLongRecord->setWordWrap(true);
    // The label above the editor that the edit box uses, shown in a warning colour.
    c_->LabelLongRecord->setStyleSheet(QStringLiteral("color: #a04000;"));
    c_->RichEdit = new QTextEdit(record);
    c_->RichEdit->setObjectName("RichEdit");
    // Pasted text arrives as plain text; only the code sets fonts, through `appendPlainLine` and
    // `TreeViewClick`.
    c_->RichEdit->setAcceptRichText(false);
    auto* column = new QVBoxLayout(record);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(c_->LabelLongRecord);
    column->addWidget(c_->RichEdit, 1);
    c_->TreeView = new QTreeWidget(splitter);
    c_->TreeView->setObjectName("TreeView");
    c_->TreeView->setHeaderHidden(true);
    c_->TreeView->setWordWrap(true);
    splitter->addWidget(record);
    splitter->addWidget(c_->TreeView);
    // The editor takes three fifths of the extra width and the tree two fifths.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    (new QVBoxLayout(page))->addWidget(splitter);
    connect(c_->TreeView, &QTreeWidget::itemClicked, this, [this] { TreeViewClick(); });
}

// --- Creation and texts ------------------------------------------------------------

void TFormPatient::FormCreate()
{
    // `setTexts` and `loadAnamnesisTree` run on every call, so a language switch also reloads the
    // tree from that language's reference file.
    ToolWindow::FormCreate();
    setTexts();
    loadAnamnesisTree();
    if (c_->created) {
        showCaption();
        return;
    }
    // What follows changes the record: only at the program's start, never on
    // a language switch (the open record must not be replaced).
    if (report(c_->session->start())) {
        // After a successful start an empty line is appended and then marked as saved, so that
        // line alone does not count as an unsaved change; the cursor is moved to the end for
        // typing.
        appendPatientLine("");
        c_->editBox->markSaved();
        c_->RichEdit->moveCursor(QTextCursor::End);
    }
    showCaption();
    // Option 0 only updates the active-name label; it never rewrites the record's first line.
    UpdatePatientName(0);
    fillClassificationList();
    c_->pages->setCurrentWidget(c_->tabAnamnese);
    // Set last, so a `MissingTemplate` problem from `start()` above is not shown to the user.
    c_->created = true;
}

void TFormPatient::setTexts()
{
    QTabWidget* pages = c_->pages;
    pages->setTabText(pages->indexOf(c_->tabAnamnese), languageText(kTextAnamnesis));
    pages->setTabText(pages->indexOf(c_->tabPathologie), languageText(kTextPathology));
    pages->setTabText(pages->indexOf(c_->tabAutoEvaluation), languageText(kTextSelfAssessment));
    pages->setTabText(pages->indexOf(c_->tabAvantApres),
        text3("Evolution des indicateurs", "Evolution of the indicators", "Evolución de los indicadores"));
    pages->setTabText(pages->indexOf(c_->tabBilan),
        text3("Générer la fiche bilan", "Generate summary file", "Generación ficha balance"));
    c_->LabelActiveTitle->setText(text3("Fiche active :", "Open record:", "Ficha activa:"));
    c_->LabelSaveAs->setText(text3("Sauver la fiche sous le nom", "Save the record as", "Guardar la ficha con el nombre"));
    c_->sbSave->setText(text3("Valider", "Confirm", "Validar"));
    c_->LabelList->setText(text3("Liste des patients", "Patient list", "Lista de pacientes"));
    c_->sbNew->setText(text3("Fiche vierge", "Blank record", "Ficha en blanco"));
    c_->sbClearSpace->setText(text3("Tout effacer", "Clear all", "Borrar todo"));
    c_->sbClearSpace->setToolTip(text3("Tout effacer", "Clear all", "Borrar todo"));
    c_->sbErasePatient->setText(text3("Effacer le fichier", "Erase the file", "Borrar el archivo"));
    c_->sbQuit->setText(text3("Mettre à jour et quitter", "Update and close", "Actualizar y salir"));
    // The tooltip repeats the full caption, which may be cut off in the fixed-width column.
    c_->sbQuit->setToolTip(c_->sbQuit->text());
    c_->sbHelp->setText(languageText(kTextHelp));
    c_->pathology->setLanguage(language());
    c_->selfAssessment->setLanguage(language());
    c_->beforeAfter->setLanguage(language());
    c_->summaryPage->setLanguage(language(), state().expertMode);
    // Lets the edit box refresh its own texts, such as the long-record label, in the new language.
    c_->editBox->setTexts();
}

void TFormPatient::loadAnamnesisTree()
{
    c_->TreeView->clear();
    // The tree vector is replaced below, which would leave the old pointer dangling.
    c_->lastInserted = nullptr;
    // Reads `<data folder>/reference/<language's anamnesis file>`, so each language has its own
    // tree.
    c_->tree = readAnamnesisFile(referenceFile(anamnesisFileName(language())));
    // A recursive generic lambda that receives itself as `self`. Each item stores the address of
    // its entry in `c_->tree`; the addresses stay valid until the next reload, which first clears
    // the tree view.
    const auto add = [](auto& self, QTreeWidgetItem* item, const AnamnesisEntry& entry) -> void {
        item->setText(0, qs(entry.text));
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<const void*>(&entry)));
        QFont font = item->font(0);
        // Level 0 is 12 pt bold, level 1 is 11 pt italic, and deeper levels are 10 pt plain.
        font.setPointSize(entry.level == 0 ? 12 : entry.level == 1 ? 11 : 10);
        font.setBold(entry.level == 0);
        font.setItalic(entry.level == 1);
        item->setFont(0, font);
        for (const AnamnesisEntry& child : entry.children)
            self(self, new QTreeWidgetItem(item), child);
    };
    for (const AnamnesisEntry& entry : c_->tree)
        add(add, new QTreeWidgetItem(c_->TreeView), entry);
}

void TFormPatient::fillClassificationList()
{
    c_->pathology->fillClassification(state().referenceFiles.voiceDisorders.entries(), language());
}

// --- The document --------------------------------------------------------------------

void TFormPatient::appendPatientLine(const std::string& text, const LineStyle& style)
{
    appendPlainLine(*c_->RichEdit->document(), text, style);
}

// Lines come from the edit box, which may hold only the end of a long record; see
// `UpdatePatientName`.
std::string TFormPatient::patientLine(int index) const
{
    return c_->editBox->line(index);
}

std::vector<std::string> TFormPatient::documentLines() const
{
    return c_->editBox->lines();
}

std::string TFormPatient::recordName() const
{
    return c_->session->name();
}

const PatientSummary& TFormPatient::summary() const
{
    return c_->summary;
}

std::string TFormPatient::summaryName() const
{
    return c_->summaryPage->nameBox().text().toStdString();
}

// The message of a record operation that went wrong; true when none did.
// A missing blank-record template goes unmentioned at the program's start.
bool TFormPatient::report(const RecordOutcome& outcome)
{
    // The final message is the localized prefix followed directly by the subject, e.g. "Record
    // name refused: " + the typed name.
    const auto show = [this](const TriText& message, const std::string& subject, const std::string& hint) {
        context().errors.DisplayError(text3(message).toStdString() + subject, hint);
    };
    switch (outcome.problem) {
    case RecordProblem::None:
        return true;
    case RecordProblem::RefusedName:
        show(kRefusedName, outcome.subject, text3(kRefusedHint).toStdString());
        break;
    case RecordProblem::Unsaved:
        show(kUnsaved, outcome.subject, text3(kUnsavedHint).toStdString());
        break;
    case RecordProblem::Unreadable:
        show(kUnreadableRecord, outcome.subject + " (" + outcome.reason + ")", text3(kUnreadableHint).toStdString());
        break;
    case RecordProblem::Unnamed:
        show(kUnnamedRecord, outcome.subject, text3(kUnnamedHint).toStdString());
        break;
    case RecordProblem::NotErased:
        // Erase failures come with no hint, only the file's name.
        show(kNotErased, outcome.subject, "");
        break;
    case RecordProblem::MissingTemplate:
        // During the first `FormCreate`, `created` is still false, so the outcome is returned as a
        // failure without any message.
        if (c_->created)
            show(kMissingTemplate, outcome.subject, "");
        break;
    }
    // Every problem returns false, even a silent one, so callers act only on `true`.
    return false;
}

void TFormPatient::showCaption()
{
    setWindowTitle(text3(kCaptionPrefix) + qs(c_->session->name()));
}

// --- The record's handlers ----------------------------------------------------------

void TFormPatient::showEvent(QShowEvent* event)
{
    // Each time the window is shown, the list is refreshed and the open record is reselected.
    ToolWindow::showEvent(event);
    FormActivate();
}

void TFormPatient::done(int result)
{
    // Leaving is reported, but the dialog closes regardless; `sbQuitClick` is the path that stays
    // open when leaving fails.
    report(c_->session->leave());
    ToolWindow::done(result);
}

void TFormPatient::FormActivate()
{
    // Enters the data folder first, then lists the store's records and highlights the open one.
    context().folders.enterDataFolder();
    refreshList();
    c_->EditNew->clear();
    selectCurrentPatient();
    c_->FileListBox->setFocus();
}

// Each entry keeps the file's name as it is on disk: a name that is not
// valid UTF-8 shows with replacement characters but still opens its file.
void TFormPatient::refreshList()
{
    c_->FileListBox->clear();
    // The store's names are listed as given, and each item keeps the raw bytes for
    // `listedFileName`.
    for (const std::string& name : c_->session->store().list()) {
        auto* item = new QListWidgetItem(qs(name), c_->FileListBox);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
}

void TFormPatient::selectCurrentPatient()
{
    // The first item whose raw name the session reports as open is selected. With no match, row -1
    // clears the selection, e.g. for an unsaved blank record.
    for (int i = 0; i < c_->FileListBox->count(); ++i) {
        if (c_->session->isOpen(listedFileName(*c_->FileListBox->item(i)))) {
            c_->FileListBox->setCurrentRow(i);
            return;
        }
    }
    c_->FileListBox->setCurrentRow(-1);
}

void TFormPatient::FileListClick()
{
    const QListWidgetItem* item = c_->FileListBox->currentItem();
    if (!item)
        return;
    const RecordOutcome outcome = c_->session->select(listedFileName(*item));
    report(outcome);
    // The record that was open could not be saved, so nothing is cleared and that record stays on
    // screen with its unsaved text.
    if (outcome.problem == RecordProblem::Unsaved)
        return;
    // For every other outcome, including failures, the memo, the before/after page and the name
    // box are emptied.
    c_->summaryPage->anamnesisMemo().clear();
    c_->beforeAfter->clear();
    c_->EditNew->clear();
    // After a failed open, the list highlight goes back to the record that is still open, so it
    // matches the caption.
    if (!outcome.ok()) {
        selectCurrentPatient();
        return;
    }
    showCaption();
    UpdatePatientName(0);
}

void TFormPatient::FileListBoxChange()
{
    // The recorder's save counter restarts for the newly opened record before the three summary
    // blocks are cleared and reread from the document.
    context().recorder.resetSaveCounter();
    ClearAutoEvaluation();
    ClearId();
    ClearEndurance();
    UpdateSummaryFromPatientFile();
    c_->summaryPage->RecomputeAutoevalTotal();
}

void TFormPatient::sbNewClick()
{
    const RecordOutcome outcome = c_->session->startBlank();
    report(outcome);
    // As in `FileListClick`, an unsaved previous record keeps everything as it was.
    if (outcome.problem == RecordProblem::Unsaved)
        return;
    c_->FileListBox->setCurrentRow(-1);
    showCaption();
    c_->EditNew->clear();
    context().recorder.resetSaveCounter();
    // Option 1 may rewrite the blank record's first line with the patient name line.
    UpdatePatientName(1);
}

void TFormPatient::sbClearSpaceClick()
{
    sbNewClick();
}

void TFormPatient::sbSaveClick()
{
    // An empty name box is filled with "nouveau" and that name is saved, in every language.
    if (c_->EditNew->text().isEmpty())
        c_->EditNew->setText(QStringLiteral("nouveau"));
    const RecordOutcome outcome = c_->session->saveAs(c_->EditNew->text().toStdString());
    // A refused name changes nothing on screen; the box keeps the typed name so it can be
    // corrected.
    if (outcome.problem == RecordProblem::RefusedName) {
        report(outcome);
        return;
    }
    // Caption and label follow the session's name whatever the save did; the list is refreshed
    // only on success.
    showCaption();
    UpdatePatientName(0);
    if (report(outcome)) {
        refreshList();
        selectCurrentPatient();
    }
}

void TFormPatient::sbQuitClick()
{
    // The window closes only when leaving reports no problem, so a failed save keeps the record
    // open.
    if (report(c_->session->leave()))
        close();
}

void TFormPatient::sbErasePatientClick()
{
    const QListWidgetItem* item = c_->FileListBox->currentItem();
    // A current item that is not also selected is ignored, e.g. after `setCurrentRow(-1)` cleared
    // the selection.
    if (!item || !item->isSelected())
        return;
    const RecordOutcome outcome = c_->session->erase(listedFileName(*item));
    report(outcome);
    // When the file stays on disk, the list and caption are left unchanged.
    if (outcome.problem == RecordProblem::NotErased)
        return;
    c_->EditNew->clear();
    showCaption();
    refreshList();
    UpdatePatientName(1);
}

void TFormPatient::sbHelpClick()
{
    context().folders.openHelp();
}

void TFormPatient::PageControlPatientChange()
{
    UpdateSummaryFromPatientFile();
}

// Option 1 also writes "Name: <record name>" as the document's first line. Other values only
// refresh the label and reset the summary page's completion label.
void TFormPatient::UpdatePatientName(int option)
{
    c_->summaryPage->ResetDone();
    const std::string& name = c_->session->name();
    c_->LabelActive->setText(qs(name));
    // The first line of a record shown from its end is not in the edit box.
    if (option != 1 || documentLines().empty() || !c_->editBox->showsWholeRecord())
        return;
    const std::string defaultText = defaultName();
    // A record whose name matches the default name over the default name's length keeps its first
    // line as it is.
    if (prefixMatch(defaultText, name, defaultText.size()))
        return;
    // Replaces the first line's text with the localized name line.
    QTextCursor cursor(c_->RichEdit->document()->firstBlock());
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.insertText(text3(kNameLine) + qs(name));
}

void TFormPatient::UpdateSummaryFromPatientFile()
{
    PatientSummary& summary = c_->summary;
    c_->selfAssessment->hideMarks();
    // Starts from what the boxes hold, so the user's corrections survive for every field the
    // record lines do not set.
    c_->summaryPage->readInto(summary);
    // Cleared so that a choice from an earlier read is not shown again when the record no longer
    // gives one.
    summary.classificationChoice.clear();
    readSummaryLines(documentLines(), language(), summary, c_->pathology->classificationLines());
    if (!summary.classificationChoice.empty())
        c_->pathology->showChoice(summary.classificationChoice);
    c_->summaryPage->show(summary);
    // Each track bar follows its factor's line in the record, even in an
    // incomplete block; a factor without a line keeps what the patient is
    // answering.
    std::array<int, PatientSummary::kFactorCount> scores = c_->selfAssessment->scores();
    for (std::size_t f = 0; f < scores.size(); ++f)
        if (summary.factorsRead[f])
            scores[f] = summary.scores[f];
    c_->selfAssessment->setScores(scores);
    c_->selfAssessment->showMarks(summary.assessments);
    const SavedPictures& p = state().pictures;
    // The saved picture paths are given in the summary page's fixed order: spectrogram, power,
    // vocal range, phonetogram.
    c_->summaryPage->showPictures({p.spectrogram, p.power, p.vocalRange, p.phonetogram});
}

void TFormPatient::ClearMarkers()
{
    // Unlike `FileListBoxChange`, this also clears the evaluation screen's voice parameters and
    // the phonation averages.
    context().evaluationScreen.ClearVoiceParams();
    context().phonationAverages.ClearMoyennes();
    ClearAutoEvaluation();
    ClearId();
    ClearEndurance();
}

void TFormPatient::ClearAutoEvaluation()
{
    c_->summary.clearAutoEvaluation();
    c_->selfAssessment->ClearAutoEvaluation();
    c_->summaryPage->show(c_->summary);
    // The cleared total is shown as given, which per `SummaryPage` reads "5/25".
    c_->summaryPage->showTotal(c_->summary.total);
}

void TFormPatient::ClearId()
{
    c_->summary.clearId(language());
    c_->summaryPage->show(c_->summary);
}

void TFormPatient::ClearEndurance()
{
    c_->summary.clearEndurance();
    c_->summaryPage->show(c_->summary);
}

// --- Pages ---------------------------------------------------------------------------

void TFormPatient::TreeViewClick()
{
    const QTreeWidgetItem* item = c_->TreeView->currentItem();
    if (!item)
        return;
    const auto* entry = static_cast<const AnamnesisEntry*>(item->data(0, Qt::UserRole).value<const void*>());
    // An item without an entry, or a second click on the same entry, inserts nothing; clicking
    // another entry and then this one again inserts it again.
    if (!entry || entry == c_->lastInserted)
        return;
    const AnamnesisInsertion insertion = anamnesisInsertion(*entry);
    // The format is fully set (weight, colour, size, slant), so the insertion does not inherit the
    // style of the text around the cursor.
    QTextCharFormat format;
    format.setFontPointSize(insertion.pointSize);
    format.setFontItalic(insertion.italic);
    format.setFontWeight(QFont::Normal);
    format.setForeground(Qt::black);
    QTextCursor cursor = c_->RichEdit->textCursor();
    cursor.insertText(qs(insertion.text), format);
    // After inserting, the cursor's format returns to 12 pt non-italic, so the user's typing
    // continues in the document's size.
    QTextCharFormat normal = format;
    normal.setFontPointSize(kDocumentPointSize);
    normal.setFontItalic(false);
    cursor.setCharFormat(normal);
    c_->RichEdit->setTextCursor(cursor);
    c_->lastInserted = entry;
}

void TFormPatient::ListPathoClick()
{
    c_->pathology->ListPathoClick();
}

void TFormPatient::EditSearchChange()
{
    c_->pathology->EditSearchChange();
}

void TFormPatient::sbSavePathoClick()
{
    // A line holding one space separates the bold classification line from the text above.
    appendPatientLine(" ");
    appendPatientLine(text3(kClassificationLabel).toStdString() + ": " + c_->pathology->choice(), LineStyle {true});
}

void TFormPatient::sbPatientClick()
{
    const SelfAssessmentBlock block =
        selfAssessmentBlock(c_->selfAssessment->scores(), shortDateToday(), language());
    // Only the line at `block.boldLine` is bold; the summary is then reread so the new block shows
    // at once.
    for (std::size_t i = 0; i < block.lines.size(); ++i)
        appendPatientLine(block.lines[i], LineStyle {i == block.boldLine});
    UpdateSummaryFromPatientFile();
}

void TFormPatient::UpdateAAvant(const std::string& fileName)
{
    updateRecording(true, fileName);
}

void TFormPatient::UpdateAApres(const std::string& fileName)
{
    updateRecording(false, fileName);
}

void TFormPatient::updateRecording(bool before, const std::string& fileName)
{
    const AnalysisState& a = state().analysis();
    IndicatorRecording recording;
    recording.values = context().evaluationScreen.indicators().inOrder();
    recording.fileName = fileName;
    const std::int64_t seconds = context().evaluationScreen.currentSoundDate();
    // Uses the loaded sound's own date when it is positive, otherwise today's date.
    const QString date = QString::fromStdString(seconds > 0 ? shortDate(seconds) : shortDateToday());
    // The spectrogram picture is drawn at 400 by 160 pixels.
    c_->beforeAfter->showRecording(before, recording, date, recordingSpectrogram(a, 400, 160));
}

void TFormPatient::chooseRecording(bool before)
{
    // Cancelling the dialog gives no file and leaves both recordings as they were.
    const std::optional<std::string> file = c_->dialogs->chooseSoundFile(*this, text3(kChooseRecording));
    if (!file)
        return;
    // The file is loaded before `updateRecording` reads the evaluation screen's indicators, so the
    // values shown belong to this recording.
    context().evaluationScreen.DoLoadFile(*file);
    // Only the file's name, without its folder, is shown with the recording.
    updateRecording(before, fs::path(*file).filename().string());
}

void TFormPatient::sbAAvantClick()
{
    chooseRecording(true);
}

void TFormPatient::sbAApresClick()
{
    chooseRecording(false);
}

void TFormPatient::sbGenerateFileClick()
{
    const Language lang = language();
    // The dialog proposes the language's default report name inside the patients folder.
    const QString proposed = qs((context().folders.patientsFolder() / reportDefaultFileName(lang)).string());
    const std::optional<std::string> chosen = c_->dialogs->chooseReportFile(*this, text3(kSaveReport), proposed);
    if (!chosen)
        return;
    const fs::path output(*chosen);
    SummaryPage& page = *c_->summaryPage;
    // The template comes from the reference folder. The progress callback processes pending
    // events, so the bar repaints while the report is being written.
    const ReportResult result = generateSummaryReport(referenceFile(reportTemplateName(lang)), output,
        page.reportValues(shortDateToday()), lang, [&page](int percent) {
            page.setProgress(percent);
            QApplication::processEvents();
        });
    // The keyword log is shown even when generation fails.
    page.setKeywordLog(result.log);
    if (result.status != ReportStatus::Done) {
        const ReportMessage message = reportErrorMessage(result.status, lang, output.filename().string());
        context().errors.DisplayError(message.first, message.second);
        return;
    }
    // Only a finished report is opened; the bar is then set to 100 and the completion label shows
    // the file's name.
    context().shell.openDocument(output.string());
    page.setProgress(100);
    QApplication::processEvents();
    page.showDone(output.filename().string());
}

// --- Helpers -------------------------------------------------------------------------

void TFormPatient::showBeforeAfterPage()
{
    c_->pages->setCurrentWidget(c_->tabAvantApres);
}

QString TFormPatient::currentPageName() const
{
    // The current tab's object name, e.g. "TabBilan" for the summary page.
    return c_->pages->currentWidget()->objectName();
}

void TFormPatient::setFileDialogs(PatientFileDialogs& dialogs)
{
    // Only the pointer changes: the given dialogs must outlive this window's use of them.
    c_->dialogs = &dialogs;
}

std::string TFormPatient::defaultName() const
{
    return defaultPatientName(language());
}

fs::path TFormPatient::referenceFile(const char* name) const
{
    // Reference files live in the "reference" subfolder of the data folder.
    return context().folders.dataFolder() / "reference" / name;
}

} // namespace tiravel
