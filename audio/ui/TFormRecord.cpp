/*
 * Modal recording dialog with a level meter, the recording parameters, five numbered instruction
 * steps, a 0–20 s progress bar and record/save/quit buttons; it bolds the step the user is on.
 * Live capture buffers from LiveAudioRecorder reach LiveAudioRecorderData, which passes them to
 * the RecordingSession and draws the recorded length and input level it reports, stopping by
 * itself when the session is full. recordSound shows the dialog modally and afterwards returns the
 * session's last sound name. Saving asks for a file name through the OpenSaveDialog. Closing
 * always stops capture and resets the analysis tool mode.
 */
#include "TFormRecord.h"

#include "OpenSaveDialog.h"
#include "RecorderIcons.h"
#include "audio/CaptureErrors.h"
#include "core/LanguageTexts.h"
#include "platform/ProgressSink.h"
#include "platform/ErrorReporter.h"
#include "shell/AnalysisWindow.h"
#include "shell/ui/WindowPresenter.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/ui/ShortDates.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tiravel {

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 480;
constexpr int kIconSide = 40;
// Seconds marked under the progress bar; layoutControls places each at its share of
// kMaxSoundSamples at the analysis sample rate.
constexpr int kScaleSeconds[] = {0, 5, 10, 15, 20};
const QColor kLevelGreen(0x00, 0x80, 0x00);

const TriText kCaption = {"Enregistrer un son", "Record a sound", "Grabar un sonido"};
const TriText kLevel = {"Niveau", "Level", "Nivel"};
const TriText kParameters = {"Paramètres", "Parameters", "Parámetros"};
const TriText kStrong = {"Fort", "Strong", "Alto"};
const TriText kWeak = {"Faible", "Weak", "Bajo"};
const TriText kSaturation = {"Saturation", "Saturation", "Saturación"};
const TriText kFrequencyBefore = {"Fréquence d'échantillonnage ", "Sampling Frequency ", "Frecuencia de muestreo :"};
const TriText kFrequencyAfter = {" , résolution 16 bit, mono", " Hz,  16 bit resolution, mono",
    " Hz,  resolución :16 bit , mono"};
const TriText kMaximumLength = {"Temps maximum d'enregistrement: 20 secondes", "Maximum record length : 20 seconds",
    "Longitud máxima de registro : 20 segundos"};
const TriText kLastSound = {"Dernier son enregistré: ", "Last sound recorded:", "Última sonido grabado:"};

const std::array<TriText, 5> kSteps = {{
    {"1. Donner la consigne", "1. Give instructions", "1. Dar instrucciones"},
    {"Cliquer l'icône microphone pour démarrer l'enregistrement", "Click the microphone to start recording",
        "Pulse el icono micrófono para iniciar la grabación"},
    {"Cliquer à nouveau pour arrêter l'enregistrement", "Click again to stop recording",
        "Pulse de nuevo para detener la grabación"},
    {"4. Cliquer l'icône clé USB pour sauvegarder l'enregistrement", "4. Click the USB key icon to save the sound",
        "4. Clic en el icono de la llave USB para guardar el sonido"},
    {"5. Cliquer l'icône quitter", "5. Quit", "5. Salir"},
}};
// Steps 2 and 3 are numbered in front of their text.
const char* const kStepNumbers[] = {"", "2. ", "3. ", "", ""};
// Object names of the five step labels, in the same order as kSteps and steps_.
const char* const kStepNames[] = {"LabelGiveInstruction", "LabelStartRecord", "LabelStopRecord", "LabelStore",
    "LabelQuit"};

const TriText kRecordButton = {"&Enregistrer", "&Record", "&Grabar"};
const TriText kRecordHint = {"Démarrer ou arrêter l'enregistrement", "Start or stop recording",
    "Iniciar o detener la grabación"};
const TriText kSaveButton = {"&Sauvegarder", "&Save", "G&uardar"};
const TriText kSaveHint = {"Sauvegarder le son dans un fichier WAV", "Save the sound as a WAV file",
    "Guardar el sonido en un archivo WAV"};
const TriText kSaveTitle = {"Sauvegarder le son", "Save sound", "Guardar el sonido"};
const TriText kSoundFilter = {"Son (*.wav)", "Sound (*.wav)", "Sonido (*.wav)"};
const TriText kAllFilter = {"Tous les fichiers (*)", "All files (*)", "Todos los archivos (*)"};
const TriText kSaveError = {"Un problème est survenu lors de la sauvegarde du fichier WAV",
    "An error occured when saving WAV file", "Se produjo un error al guardar el archivo WAV"};
const TriText kErrorTitle = {"Erreur", "Error", "Error"};

QLabel* namedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Every bar runs 0..100 with no text; DrawProgressLevel clamps the level into this range.
QProgressBar* namedBar(QWidget* parent, const char* name, Qt::Orientation orientation)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setOrientation(orientation);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

void setBold(QLabel& label, bool bold)
{
    QFont font = label.font();
    font.setBold(bold);
    label.setFont(font);
}

} // namespace

TFormRecord::TFormRecord(const WindowContext& context, AudioInputDevice& device)
    : TiravelWindow(context, "FormRecord")
    , session_(context.state.analysis())
    , openSave_(std::make_unique<OpenSaveDialog>(context.presenter, *this))
    , saveName_(openSave_.get())
    , LiveAudioRecorder(device)
{
    // Level meter on the left; parameters above the steps on the right, with the steps taking the
    // spare height.
    auto* top = new QHBoxLayout;
    top->addWidget(makeLevelGroup());
    auto* right = new QVBoxLayout;
    right->addWidget(makeParametersGroup());
    right->addWidget(makeSteps(), 1);
    top->addLayout(right, 1);
    // Both labels start hidden: the recorded length appears when a recording ends, and the last
    // saved sound appears only after a key press.
    labelRecorded_ = namedLabel(this, "LabelRecorded");
    labelRecorded_->hide();
    labelLast_ = namedLabel(this, "LabelLast");
    labelLast_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeTitle());
    layout->addLayout(top, 1);
    layout->addWidget(makeProgress());
    layout->addWidget(labelRecorded_);
    layout->addWidget(labelLast_);
    layout->addLayout(makeButtons());
    // The recorder callbacks are installed only after every widget they draw into exists.
    setUpRecorder();
    resize(kWidth, kHeight);
}

// The buffers a closing recorder still returns find no window to draw in.
TFormRecord::~TFormRecord()
{
    LiveAudioRecorder.OnData = nullptr;
}

QWidget* TFormRecord::makeTitle()
{
    labelTitle_ = namedLabel(this, "LabelTitle");
    labelTitle_->setAlignment(Qt::AlignCenter);
    QFont font = labelTitle_->font();
    font.setPointSize(16);
    font.setBold(true);
    labelTitle_->setFont(font);
    return labelTitle_;
}

QWidget* TFormRecord::makeLevelGroup()
{
    groupLevel_ = new QGroupBox(this);
    groupLevel_->setObjectName("GroupLevel");
    labelStrong_ = namedLabel(groupLevel_, "LabelStrong");
    labelWeak_ = namedLabel(groupLevel_, "LabelWeak");
    progressLevel_ = namedBar(groupLevel_, "ProgressLevel", Qt::Vertical);
    progressLevel_->setMinimumSize(28, 160);
    QPalette green = progressLevel_->palette();
    green.setColor(QPalette::Highlight, kLevelGreen);
    progressLevel_->setPalette(green);
    labelSaturation_ = namedLabel(groupLevel_, "LabelSaturation");
    labelSaturation_->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    labelSaturation_->setAlignment(Qt::AlignCenter);
    labelSaturation_->hide();

    auto* grid = new QGridLayout(groupLevel_);
    grid->addWidget(labelStrong_, 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(labelWeak_, 1, 0, Qt::AlignRight | Qt::AlignBottom);
    // The bar spans both label rows, so Strong sits at its top and Weak at its bottom.
    grid->addWidget(progressLevel_, 0, 1, 2, 1, Qt::AlignHCenter);
    grid->addWidget(labelSaturation_, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    // The warning's place is kept, so the bar does not move when it shows.
    grid->setRowMinimumHeight(2, labelSaturation_->sizeHint().height());
    return groupLevel_;
}

QWidget* TFormRecord::makeParametersGroup()
{
    groupParameters_ = new QGroupBox(this);
    groupParameters_->setObjectName("GroupParameters");
    labelFreq_ = namedLabel(groupParameters_, "LabelFreq");
    labelDuration_ = namedLabel(groupParameters_, "LabelDuration");
    auto* column = new QVBoxLayout(groupParameters_);
    column->addWidget(labelFreq_);
    column->addWidget(labelDuration_);
    return groupParameters_;
}

QWidget* TFormRecord::makeSteps()
{
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    QFont font = box->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    box->setFont(font);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(8);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        steps_[i] = namedLabel(box, kStepNames[i]);
        steps_[i]->setWordWrap(true);
        column->addWidget(steps_[i]);
    }
    column->addStretch();
    return box;
}

QWidget* TFormRecord::makeProgress()
{
    auto* box = new QWidget(this);
    progressRecord_ = namedBar(box, "ProgressRecord", Qt::Horizontal);
    scale_ = new QWidget(box);
    // The scale labels get no layout: layoutControls moves them under the bar, and only the last
    // one carries the unit, as in "20 s".
    for (std::size_t i = 0; i < scaleLabels_.size(); ++i) {
        scaleLabels_[i] = new QLabel(scale_);
        scaleLabels_[i]->setObjectName(QStringLiteral("LabelScale%1").arg(kScaleSeconds[i]));
        scaleLabels_[i]->setText(QString::number(kScaleSeconds[i]) + (i + 1 == scaleLabels_.size() ? " s" : ""));
    }
    // With no layout, scale_ has no height of its own, so it reserves one label's height.
    scale_->setMinimumHeight(scaleLabels_[0]->sizeHint().height());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(progressRecord_);
    column->addWidget(scale_);
    return box;
}

QLayout* TFormRecord::makeButtons()
{
    sbRecord_ = makeButton("sbRecord", microphoneIcon());
    // Its checked state is the record/stop toggle that sbRecordClick reads.
    sbRecord_->setCheckable(true);
    sbSave_ = makeButton("sbSave", usbKeyIcon());
    sbClose_ = makeButton("sbClose", quitIcon());
    connect(sbRecord_, &QPushButton::clicked, this, &TFormRecord::sbRecordClick);
    connect(sbSave_, &QPushButton::clicked, this, &TFormRecord::sbSaveClick);
    connect(sbClose_, &QPushButton::clicked, this, &TFormRecord::sbCloseClick);
    auto* row = new QHBoxLayout;
    row->addWidget(sbRecord_);
    row->addWidget(sbSave_);
    row->addStretch();
    row->addWidget(sbClose_);
    return row;
}

QPushButton* TFormRecord::makeButton(const char* name, const QIcon& icon)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setIcon(icon);
    button->setIconSize(QSize(kIconSide, kIconSide));
    return button;
}

void TFormRecord::setUpRecorder()
{
    // Capture is fixed at 16-bit mono 22050 Hz and runs synchronously; the OnData lambda ignores
    // the freeIt flag and forwards the buffer as received.
    LiveAudioRecorder.setPCMFormat(Mono16bit22050Hz);
    LiveAudioRecorder.setBufferLength(50);
    LiveAudioRecorder.setAsync(false);
    LiveAudioRecorder.OnData = [this](TWaveAudioIO* sender, void* buffer, std::uint32_t size, bool& /*freeIt*/) {
        LiveAudioRecorderData(sender, buffer, size);
    };
    LiveAudioRecorder.OnError = [this](TWaveAudioIO* sender) { LiveAudioRecorderError(sender); };
}

void TFormRecord::FormCreate()
{
    const QString caption = text3(kCaption);
    setWindowTitle(caption);
    labelTitle_->setText(caption);
    groupLevel_->setTitle(text3(kLevel));
    labelStrong_->setText(text3(kStrong));
    labelWeak_->setText(text3(kWeak));
    labelSaturation_->setText(text3(kSaturation));
    groupParameters_->setTitle(text3(kParameters));
    // The rate shown comes from the analysis state, not from the recorder's fixed format.
    labelFreq_->setText(text3(kFrequencyBefore) + QString::number(state().analysis().sampleRate)
        + text3(kFrequencyAfter));
    labelDuration_->setText(text3(kMaximumLength));
    labelLast_->setText(text3(kLastSound));
    setStepTexts();
    setButtonTexts();
    openSave_->setTexts(text3(kSaveTitle), {text3(kSoundFilter), text3(kAllFilter)});
}

void TFormRecord::setStepTexts()
{
    for (std::size_t i = 0; i < steps_.size(); ++i)
        steps_[i]->setText(QString::fromLatin1(kStepNumbers[i]) + text3(kSteps[i]));
    // boldStep(0) leaves every step normal until a later call picks one.
    boldStep(0);
}

void TFormRecord::setButtonTexts()
{
    sbRecord_->setText(text3(kRecordButton));
    sbRecord_->setToolTip(text3(kRecordHint));
    sbSave_->setText(text3(kSaveButton));
    sbSave_->setToolTip(text3(kSaveHint));
    sbClose_->setText(languageText(kTextClose));
    sbClose_->setToolTip(languageText(kTextCloseHint));
}

// Step n (1..5) in bold, the others normal; 0 leaves none bold.
void TFormRecord::boldStep(int step)
{
    for (std::size_t i = 0; i < steps_.size(); ++i)
        setBold(*steps_[i], static_cast<int>(i) + 1 == step);
}

// showModal returns only once the dialog has closed, so the name returned reflects every save made
// while it was open.
std::string TFormRecord::recordSound()
{
    UpdateOptions();
    context().presenter.showModal(*this);
    return session_.lastSoundName();
}

void TFormRecord::prepareOptions()
{
    // Resets the session and both bars, hides a stale saturation warning, and turns capture on
    // with the record button released. The next click therefore starts a recording, and step 2 is
    // shown in bold.
    session_.open();
    context().folders.enterDataFolder();
    progressRecord_->setValue(0);
    progressLevel_->setValue(0);
    labelSaturation_->hide(); // the warning goes with the level it was shown for
    LiveAudioRecorder.setActive(true);
    sbRecord_->setChecked(false);
    boldStep(2);
    labelRecorded_->hide();
}

void TFormRecord::layoutControls()
{
    const QRect bar = progressRecord_->geometry();
    const int width = scale_->width();
    for (std::size_t i = 0; i < scaleLabels_.size(); ++i) {
        QLabel& label = *scaleLabels_[i];
        label.adjustSize();
        // At 22050 Hz the 20 s mark falls at 441000 / kMaxSoundSamples of the bar width. The clamp
        // keeps each label wholly inside scale_, flush left at 0 or flush right at its width.
        const double fraction = kScaleSeconds[i] * static_cast<double>(state().analysis().sampleRate)
            / kMaxSoundSamples;
        const int centre = bar.x() - scale_->x() + static_cast<int>(fraction * bar.width());
        const int x = std::clamp(centre - label.width() / 2, 0, std::max(0, width - label.width()));
        label.move(x, 0);
    }
}

void TFormRecord::sbRecordClick()
{
    // Qt has already toggled the checked state when clicked fires, so checked means this click
    // starts a recording.
    if (sbRecord_->isChecked()) {
        boldStep(3);
        StartRecord();
    } else {
        StopRecord();
        DisplayEndRecord();
    }
}

void TFormRecord::StartRecord()
{
    // Pending events run before the session starts, except while a capture buffer is being
    // handled.
    letPendingMessagesRun();
    session_.startRecording();
    LiveAudioRecorder.setActive(true);
    progressLevel_->setValue(0);
}

// The session stops first: the buffers the closing recorder hands back are
// not part of the recording and must not overwrite it.
void TFormRecord::StopRecord()
{
    session_.stopRecording();
    LiveAudioRecorder.setActive(false);
    letPendingMessagesRun();
    sbRecord_->setEnabled(true);
}

void TFormRecord::DisplayEndRecord()
{
    const AnalysisState& analysis = state().analysis();
    labelRecorded_->setText(
        QString::fromStdString(recordLengthText(analysis.soundLength, analysis.sampleRate, language())));
    labelRecorded_->show();
    NoProgress progress;
    // The engine's energy table is recomputed with a progress sink that shows nothing, before step
    // 4 is bolded.
    context().analysis.engine().ComputeEnergyTable(progress);
    boldStep(4);
}

void TFormRecord::LiveAudioRecorderData(TWaveAudioIO* /*Sender*/, const void* Buffer, std::uint32_t BufferSize)
{
    // handlingBuffer_ stays true for the rest of this handler and is restored on return. A
    // StopRecord reached from here therefore skips processEvents, and no event is dispatched from
    // inside the capture callback.
    const QScopedValueRollback<bool> inHandler(handlingBuffer_, true);
    const RecordingSession::BufferReport report = session_.bufferArrived(Buffer, BufferSize);
    if (report.recorded)
        progressRecord_->setValue(report.progress);
    if (report.levelDue)
        DrawProgressLevel(report.variance);
    // A full session ends the recording exactly as releasing the record button would.
    if (report.full) {
        sbRecord_->setChecked(false);
        StopRecord();
        DisplayEndRecord();
    }
}

void TFormRecord::DrawProgressLevel(double variance)
{
    const std::int32_t level = recordingLevel(variance);
    // The level is clamped to the bar's range; the saturation label is shown or hidden again on
    // every drawn level.
    progressLevel_->setValue(std::clamp(level, progressLevel_->minimum(), progressLevel_->maximum()));
    labelSaturation_->setVisible(isSaturated(level));
}

void TFormRecord::sbSaveClick()
{
    // Saving while recording first stops the recording, as a record-button release would.
    if (session_.recording()) {
        sbRecord_->setChecked(false);
        StopRecord();
        DisplayEndRecord();
    }
    // With nothing recorded yet, the save button starts a recording instead and saves nothing. It
    // checks the button so sbRecordClick takes the start branch.
    if (session_.nothingRecordedYet()) {
        sbRecord_->setChecked(true);
        sbRecordClick();
        return;
    }
    // The dialog closes after bolding step 5 whether or not a name was chosen or the save
    // succeeded.
    saveUnderChosenName();
    boldStep(5);
    close();
}

void TFormRecord::saveUnderChosenName()
{
    // The session builds the suggestion from the current patient name and today's short date.
    const std::string suggested = session_.nextSuggestedName(state().currentPatientName, shortDateToday());
    const std::optional<std::string> chosen = saveName_->ask(suggested);
    // Cancelling the name dialog saves nothing and leaves the last sound name as it was.
    if (!chosen)
        return;
    const std::string name = withWavExtension(*chosen);
    SaveToWav(name);
    session_.setLastSoundName(name);
}

void TFormRecord::SaveToWav(const std::string& inFilename)
{
    std::uint32_t count = 0;
    if (!session_.saveToWav(inFilename, context().errors, count)) {
        context().errors.ShowMessage(text3(kSaveError).toStdString(), text3(kErrorTitle).toStdString());
        return;
    }
    // On success the last-sound label gets the file name and the count saveToWav reported; the
    // label is shown only after a key press.
    labelLast_->setText(QString::fromStdString(lastSoundText(inFilename, count, language())));
}

void TFormRecord::sbCloseClick()
{
    close();
}

void TFormRecord::FormKeyPress()
{
    labelLast_->show();
}

void TFormRecord::FormClose()
{
    // Closing always releases the button and stops capture, even when nothing was being recorded,
    // then sets the analysis tool mode to 0.
    sbRecord_->setChecked(false);
    StopRecord();
    state().analysis().toolMode = 0;
}

void TFormRecord::keyPressEvent(QKeyEvent* event)
{
    // Any key reveals the last-sound label; Escape closes the dialog and every other key goes on
    // to the base window.
    FormKeyPress();
    if (event->key() == Qt::Key_Escape)
        close();
    else
        TiravelWindow::keyPressEvent(event);
}

void TFormRecord::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base class handles the close.
    FormClose();
    TiravelWindow::closeEvent(event);
}

void TFormRecord::letPendingMessagesRun()
{
    // Skipped inside the capture handler so that event processing is never re-entered from it.
    if (!handlingBuffer_)
        QCoreApplication::processEvents();
}

void TFormRecord::LiveAudioRecorderError(TWaveAudioIO* Sender)
{
    // The error window is built from the sender's last error code and text in the current
    // language.
    context().errors.DisplayError(captureErrorText(Sender->LastError(), Sender->LastErrorText(), language()),
        kCaptureErrorHeading.in(language()));
}

} // namespace tiravel
