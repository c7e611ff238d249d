/*
 * Measures a speaker's usual fundamental (F0) and vocal range, live from the microphone or from a
 * WAV file, and shows them as two histograms over one frequency axis, with voice-category
 * tessitura tabs and a clickable piano keyboard. Every analysed frame, live or from a file, goes
 * through UpdateF0AndDraw, which hands it to landmarks_ and redraws only the parts that the
 * returned update flags name. The paint box image is split at mid(): F0 bars rise from the middle
 * line and range bars from the bottom edge. The repaint timer, started by prepareOptions, redraws
 * both halves in full and, once per preparation, clears all measures first. The patient button
 * saves the histogram picture and appends text lines built from the displayed values.
 */
#include "TFormReperes.h"

#include "TessituraPicture.h"
#include "audio/RecordingSession.h"
#include "audio/SoundRecorder.h"
#include "audio/WavReader.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "evaluation/PianoNotes.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/SpectrumResults.h"
#include "patient/BeforeAfterRecordings.h"
#include "patient/PatientDocument.h"
#include "platform/ProgressSink.h"
#include "platform/SoundPlayer.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/Navigator.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/ShortDates.h"
#include "shell/ui/WindowContext.h"
#include "shell/ui/WindowPresenter.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tiravel {

namespace {

// Delay of the single-shot repaint after prepareOptions, in milliseconds.
constexpr int kRepaintMs = 500;
// Period of the blink of a pressed measure button, in milliseconds.
constexpr int kRunningMs = 500;
// Multiplied by 2 to the power of the stored gain position to give the gain passed to the bar
// colour function.
constexpr double kBaseGain = 500;
// Background colour that clearHalf fills into each half of the histogram image.
const QColor kHalfColour(0, 0, 255);
const QColor kAxisGrey(128, 128, 128);
// The keyboard width is split into this many equal white keys; black keys are placed between them.
constexpr int kWhiteKeys = 29;
constexpr double kBlackKeyWidth = 0.6;  // of a white key
constexpr double kBlackKeyHeight = 0.6; // of the keyboard
// Index into the language texts for the vocal range caption, used in the histogram and the patient
// picture name.
constexpr int kTextVocalRange = 34;

constexpr TriText kHistogramOfF0 {"Histogramme du", "Histogram of", "Histograma del"};
constexpr TriText kFundamentalF0 {"Fondamental F0", "fundamental F0", "fundamental F0"};
constexpr TriText kHistogramOfRange {"Histogramme de", "Histogram of", "Histograma del"};
constexpr TriText kHelpMemo {
    "F0 usuel : faire lire un texte au patient, bouton enfoncé. Etendue : une sirène du plus grave au plus aigu.",
    "Usual F0: the patient reads a text, button down. Range: a siren from the lowest to the highest pitch.",
    "F0 usual: el paciente lee un texto, botón pulsado. Rango: una sirena del más grave al más agudo."};
constexpr TriText kTabNames[3] = {{"Homme", "Man", "Hombre"}, {"Femme", "Women", "Mujer"}, {"Enfant", "Children", "Niño"}};

// Converts the UTF-8 strings returned by the text helpers into QString.
QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QString bareNameOf(const std::string& path)
{
    return QString::fromStdString(std::filesystem::path(path).filename().string());
}

// Seconds since the epoch of the file's last change, or 0 when Qt cannot read it; 0 later means
// that no file date is known.
std::int64_t modificationDate(const std::string& path)
{
    const QDateTime date = QFileInfo(QString::fromStdString(path)).lastModified();
    return date.isValid() ? date.toSecsSinceEpoch() : 0;
}

// Sets both the Text and ButtonText roles, so one call recolours line edits as well as push
// buttons.
void setTextColour(QWidget& widget, BgrColor colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    palette.setColor(QPalette::ButtonText, QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    widget.setPalette(palette);
}

QColor qColour(BgrColor colour)
{
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

} // namespace

// Every widget is parented to the window, so Qt deletes them with it; the histogram box alone
// lives inside its own panel.
TFormReperes::TFormReperes(const WindowContext& context)
    : ToolWindow(context, "FormReperes", {"Repères et étendue vocale", "F0 and Voice range", "Referencias y rango vocal"})
    , pageSelect_(new QTabWidget(this))
    , panelEtendue_(new QWidget(this))
    , paintF0_(new PaintBox(panelEtendue_, "PaintF0", qRgb(0, 0, 255)))
    , panelPiano_(new QWidget(this))
    , sbF0_(new QPushButton(this))
    , sbRange_(new QPushButton(this))
    , sbClearF0_(new QPushButton(this))
    , sbClearEtendue_(new QPushButton(this))
    , sbAllRaz_(new QPushButton(this))
    , sbLoad_(new QPushButton(this))
    , sbRecorder_(new QPushButton(this))
    , sbPlay_(new QPushButton(this))
    , sbPatient_(new QPushButton(this))
    , sbHelp_(new QPushButton(this))
    , editF0_(new QLineEdit(this))
    , editLow_(new QLineEdit(this))
    , editHigh_(new QLineEdit(this))
    , editRangePatho_(new QLineEdit(this))
    , labelF0_(new QLabel(this))
    , labelFrom_(new QLabel(this))
    , labelTo_(new QLabel(this))
    , labelNotes_(new QLabel(this))
    , labelProsody_(new QLabel(this))
    , labelStdDev_(new QLabel(this))
    , labelThreshold_(new QLabel(this))
    , labelNoise_(new QLabel(this))
    , labelSpeech_(new QLabel(this))
    , memoHelp_(new QLabel(this))
    , trackBarReperes_(new QSlider(Qt::Horizontal, this))
    , progressLoad_(new QProgressBar(this))
    , timerRepaint_(new QTimer(this))
    , timerRunning_(new QTimer(this))
{
    buildControls();
    buildPiano();
    // File choice is held in a function object so that loading can run without a dialog; it yields
    // nothing when the dialog is cancelled or no file is chosen.
    fileChooser_ = [this]() -> std::optional<std::string> {
        QFileDialog dialog(this, languageText(27), QString(), QStringLiteral("Wave file (*.WAV *.wav);;All files (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        this->context().presenter.showModal(dialog);
        if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst().toStdString();
    };
    // The default answer 3 makes an opened file feed both the F0 and the range histograms.
    choiceAsker_ = [] { return std::int32_t {3}; };
}

void TFormReperes::buildControls()
{
    for (int tab = 0; tab < 3; ++tab) {
        // One paint box per voice category, in the order of kTabNames: man, woman, child.
        tessitura_[static_cast<std::size_t>(tab)] = new PaintBox(pageSelect_, "PaintTessitura");
        // A page gets its size only when it is first shown: its picture is
        // painted again at each new size.
        tessitura_[static_cast<std::size_t>(tab)]->installEventFilter(this);
        pageSelect_->addTab(tessitura_[static_cast<std::size_t>(tab)], QString());
    }
    pageSelect_->setObjectName("PageSelect");
    auto* histogramLayout = new QVBoxLayout(panelEtendue_);
    histogramLayout->setContentsMargins(0, 0, 0, 0);
    histogramLayout->addWidget(paintF0_);
    panelEtendue_->setObjectName("PanelEtendue");
    panelPiano_->setObjectName("PanelPiano");
    // Keeps the piano keys tall enough to click.
    panelPiano_->setMinimumHeight(60);
    // Room for the three caption rows of each half.
    paintF0_->setMinimumHeight(150);

    sbF0_->setObjectName("sbF0");
    sbRange_->setObjectName("sbRange");
    sbPlay_->setObjectName("sbPlay");
    sbF0_->setCheckable(true);
    sbRange_->setCheckable(true);
    editF0_->setObjectName("EditF0");
    editF0_->setReadOnly(true);
    editRangePatho_->setReadOnly(true);
    for (QLineEdit* edit : {editF0_, editLow_, editHigh_, editRangePatho_}) {
        edit->setMinimumWidth(64);
        edit->setMaximumWidth(80);
    }
    // The slider position is turned into the noise threshold by landmarkNoiseThreshold and stored
    // in the shared track bar state.
    trackBarReperes_->setRange(0, 10);
    trackBarReperes_->setMaximumWidth(120);
    progressLoad_->setRange(0, 100);
    progressLoad_->setMaximumWidth(120);
    memoHelp_->setObjectName("MemoHelp");
    memoHelp_->setWordWrap(true);
    memoHelp_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelNotes_->setCursor(Qt::PointingHandCursor);
    labelNotes_->installEventFilter(this);
    // Single shot: the timer fires once after prepareOptions and TimerRepaintTimer stops it again
    // when it is called directly.
    timerRepaint_->setSingleShot(true);
    timerRepaint_->setInterval(kRepaintMs);
    timerRunning_->setInterval(kRunningMs);
    // Without this, Enter in a line edit would press the first button of the window.
    for (QPushButton* button : {sbF0_, sbRange_, sbClearF0_, sbClearEtendue_, sbAllRaz_, sbLoad_, sbRecorder_,
             sbPlay_, sbPatient_, sbHelp_})
        button->setAutoDefault(false);

    auto* speech = new QHBoxLayout;
    speech->addWidget(labelSpeech_);
    speech->addWidget(sbF0_);
    speech->addWidget(labelF0_);
    speech->addWidget(editF0_);
    speech->addWidget(labelProsody_);
    speech->addWidget(sbClearF0_);
    speech->addStretch();
    speech->addWidget(labelStdDev_);
    speech->addWidget(editRangePatho_);
    auto* range = new QHBoxLayout;
    range->addWidget(sbRange_);
    range->addWidget(labelFrom_);
    range->addWidget(editLow_);
    range->addWidget(labelTo_);
    range->addWidget(editHigh_);
    range->addWidget(labelNotes_);
    range->addWidget(sbClearEtendue_);
    range->addWidget(memoHelp_, 1);
    auto* files = new QHBoxLayout;
    files->addWidget(sbAllRaz_);
    files->addWidget(sbLoad_);
    files->addWidget(sbRecorder_);
    files->addWidget(sbPlay_);
    files->addWidget(sbPatient_);
    files->addWidget(progressLoad_);
    files->addStretch();
    files->addWidget(labelThreshold_);
    files->addWidget(trackBarReperes_);
    files->addWidget(labelNoise_);
    files->addWidget(sbHelp_);

    // The tabs take half of the height, the histograms and the piano a
    // quarter each.
    body().addWidget(pageSelect_, 2);
    body().addWidget(panelEtendue_, 1);
    body().addWidget(panelPiano_, 1);
    body().addLayout(speech);
    body().addLayout(range);
    body().addLayout(files);

    connect(sbF0_, &QPushButton::clicked, this, &TFormReperes::sbF0Click);
    connect(sbRange_, &QPushButton::clicked, this, &TFormReperes::sbRangeClick);
    connect(sbClearF0_, &QPushButton::clicked, this, &TFormReperes::sbClearF0Click);
    connect(sbClearEtendue_, &QPushButton::clicked, this, &TFormReperes::sbClearEtendueClick);
    connect(sbAllRaz_, &QPushButton::clicked, this, &TFormReperes::sbAllRazClick);
    connect(sbLoad_, &QPushButton::clicked, this, &TFormReperes::sbLoadClick);
    connect(sbRecorder_, &QPushButton::clicked, this, &TFormReperes::sbRecorderClick);
    connect(sbPlay_, &QPushButton::clicked, this, &TFormReperes::sbPlayClick);
    connect(sbPatient_, &QPushButton::clicked, this, &TFormReperes::sbPatientClick);
    connect(sbHelp_, &QPushButton::clicked, this, &TFormReperes::sbHelpClick);
    connect(trackBarReperes_, &QSlider::valueChanged, this, &TFormReperes::TrackBarReperesChange);
    connect(pageSelect_, &QTabWidget::currentChanged, this, &TFormReperes::PageSelectChange);
    connect(timerRepaint_, &QTimer::timeout, this, &TFormReperes::TimerRepaintTimer);
    connect(timerRunning_, &QTimer::timeout, this, &TFormReperes::TimerRunningTimer);
}

void TFormReperes::buildPiano()
{
    const auto& keys = pianoKeys();
    for (int k = 0; k < kPianoKeyCount; ++k) {
        const PianoKey& key = keys[static_cast<std::size_t>(k)];
        auto* button = new QPushButton(panelPiano_);
        // Names follow the note and octave, for example PianoDo3, so each key has its own object
        // name.
        button->setObjectName(QStringLiteral("Piano") + QString::fromLatin1(key.note) + QString::number(key.octave));
        button->setToolTip(QString::fromUtf8(key.hint));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(key.sharp
                ? QStringLiteral("QPushButton { background: #202020; border: 1px solid #000; color: white; }")
                : QStringLiteral("QPushButton { background: #fbfbf6; border: 1px solid #555; color: #333;"
                                 " text-align: bottom; padding-bottom: 2px; font-size: 9px; }"));
        // Only the white Do keys are labelled, giving one octave mark per octave.
        if (!key.sharp && std::string(key.note) == "Do")
            button->setText(QStringLiteral("Do") + QString::number(key.octave));
        // Each key captures its own index; playKey checks the range again before use.
        connect(button, &QPushButton::clicked, this, [this, k] { playKey(k); });
        keys_[static_cast<std::size_t>(k)] = button;
    }
    // Raising the sharp keys after all keys exist puts them on top of the white keys that they
    // overlap.
    for (int k = 0; k < kPianoKeyCount; ++k) {
        if (keys[static_cast<std::size_t>(k)].sharp)
            keys_[static_cast<std::size_t>(k)]->raise();
    }
}

// Texts are set on every call so that a language change is shown; the clearing block runs only on
// the first call.
void TFormReperes::FormCreate()
{
    ToolWindow::FormCreate();
    labelSpeech_->setText(languageText(21));
    sbF0_->setText(text3("Fondamental moyen", "Fundamental", "Fundamental medio"));
    sbF0_->setToolTip(text3("Évaluer le F0 moyen sur un texte lu par le patient",
        "Evaluate the average F0 from a text spoken by the patient",
        "Evaluar el F0 medio sobre un texto leído por el paciente"));
    sbRange_->setText(text3("Etendue vocale", "Vocal range", "Rango vocal"));
    sbRange_->setToolTip(text3("Évaluer l'étendue vocale sur une sirène du plus grave au plus aigu",
        "Evaluate the vocal range from a siren ranging from lowest to highest pitch",
        "Evaluar el rango vocal con una sirena del más grave al más agudo"));
    labelF0_->setText(QStringLiteral("F0"));
    labelFrom_->setText(text3("de", "from", "de"));
    labelTo_->setText(text3("à", "to", "a"));
    labelStdDev_->setText(text3("Indice pathol.", "Pathol. index", "Índice patol."));
    labelThreshold_->setText(text3("Seuil", "adjust", "Umbral"));
    labelNoise_->setText(text3("Bruit", "noise", "Ruido"));
    trackBarReperes_->setToolTip(languageText(24));
    sbClearF0_->setText(text3("Effacer", "Erase", "Borrar"));
    sbClearF0_->setToolTip(text3("Effacer les données du F0 moyen", "Erase Average F0 data", "Borrar los datos del F0 medio"));
    sbClearEtendue_->setText(text3("Effacer", "Erase", "Borrar"));
    sbClearEtendue_->setToolTip(text3("Effacer les données de l'étendue vocale", "Erase vocal range data",
        "Borrar los datos del rango vocal"));
    sbAllRaz_->setText(text3("Tout effacer", "Erase all", "Borrar todo"));
    sbAllRaz_->setToolTip(text3("Effacer les paramètres en cours", "Erase current parameters", "Borrar los parámetros actuales"));
    sbLoad_->setText(text3("Ouvrir", "Open", "Abrir"));
    sbLoad_->setToolTip(languageText(27));
    sbRecorder_->setText(text3("Enregistrer", "Record", "Grabar"));
    sbRecorder_->setToolTip(text3("Enregistrer un son", "Record a sound", "Grabar un sonido"));
    sbPlay_->setText(text3("Écouter", "Play", "Escuchar"));
    sbPlay_->setToolTip(text3("Écouter le son actif", "Play the active sound", "Escuchar el sonido activo"));
    sbPatient_->setText(languageText(kTextPatient));
    sbPatient_->setToolTip(text3("Enregistrer les paramètres dans la fiche patient", "Save parameters in patient file",
        "Guardar los parámetros en la ficha del paciente"));
    sbHelp_->setText(languageText(kTextHelp));
    memoHelp_->setText(text3(kHelpMemo));
    for (int tab = 0; tab < 3; ++tab)
        pageSelect_->setTabText(tab, text3(kTabNames[tab]));
    pageSelect_->setTabToolTip(0, text3("Tessitures en voix chantée", "Tessitura of singing voice",
        "Tesituras de la voz cantada"));
    if (!created_) {
        created_ = true;
        {
            // Blocked so that selecting the woman tab does not run PageSelectChange, which would
            // abort measures and read the category before it is set.
            const QSignalBlocker block(pageSelect_);
            pageSelect_->setCurrentIndex(1);
        }
        state().analysis().voiceCategory = 1;
        // Restores the stored noise position; the change signal writes the same value back and
        // recomputes the threshold.
        trackBarReperes_->setValue(state().trackBars.noisePosition);
        fullClear();
    }
    showValues();
    paintTessituras();
    redrawHistograms();
}

// Runs each time the window is prepared: the play button stays hidden until a file is loaded, and
// the full clear is deferred to the first repaint tick.
void TFormReperes::prepareOptions()
{
    landmarks_.setNotes(1);
    sbPlay_->hide();
    labelStdDev_->setVisible(state().expertMode);
    editRangePatho_->setVisible(state().expertMode);
    selectCategoryTab();
    // TimerRepaintTimer sees this flag and calls fullClear once, about half a second after the
    // timers start.
    clearPending_ = true;
    f0Title_.clear();
    rangeTitle_.clear();
    {
        // Blocked so that restoring the slider does not write the same position back into the
        // shared state through TrackBarReperesChange.
        const QSignalBlocker block(trackBarReperes_);
        trackBarReperes_->setValue(state().trackBars.noisePosition);
    }
    noiseThreshold_ = landmarkNoiseThreshold(trackBarReperes_->value());
    timerRepaint_->start();
    timerRunning_->start();
}

// Shows the tab of the stored voice category; an out-of-range category is reset to 0, the man tab,
// before use.
void TFormReperes::selectCategoryTab()
{
    AnalysisState& analysis = state().analysis();
    if (analysis.voiceCategory > 2)
        analysis.voiceCategory = 0;
    const QSignalBlocker block(pageSelect_);
    pageSelect_->setCurrentIndex(analysis.voiceCategory);
}

void TFormReperes::readCategoryFromTab()
{
    // currentIndex is -1 when no tab is current, so it is clamped into 0..2 before being stored as
    // a category.
    state().analysis().voiceCategory = static_cast<std::uint8_t>(std::clamp(pageSelect_->currentIndex(), 0, 2));
}

void TFormReperes::layoutControls()
{
    // The landmark axis follows the image width, so columnOf maps frequencies to the current size;
    // bars are redrawn only when the image size changed.
    const bool resized = paintF0_->syncImageSize();
    landmarks_.setAxisWidth(paintF0_->image().width());
    if (resized)
        redrawHistograms();
    paintTessituras();
    PanelPianoResize();
}

void TFormReperes::paintTessituras()
{
    for (int tab = 0; tab < 3; ++tab) {
        PaintBox& box = *tessitura_[static_cast<std::size_t>(tab)];
        box.syncImageSize();
        paintTessitura(box.image(), tab, language());
        box.update();
    }
}

// Places the keys by hand in white key units: with a width of 580, each white key is 20 wide; a
// sharp after the third white key is 12 wide, starts at x = 3 * 20 - 6 = 54 and takes 60 % of the
// height.
void TFormReperes::PanelPianoResize()
{
    const double width = panelPiano_->width();
    const int height = panelPiano_->height();
    const double white = width / kWhiteKeys;
    int whiteIndex = 0;
    for (int k = 0; k < kPianoKeyCount; ++k) {
        QPushButton& key = *keys_[static_cast<std::size_t>(k)];
        if (pianoKeys()[static_cast<std::size_t>(k)].sharp) {
            // whiteIndex counts the white keys placed so far, so a sharp is centred on the left
            // edge of the next white key.
            const int x = static_cast<int>(std::lround(whiteIndex * white - kBlackKeyWidth * white / 2));
            key.setGeometry(x, 0, std::max(2, static_cast<int>(std::lround(kBlackKeyWidth * white))),
                static_cast<int>(std::lround(kBlackKeyHeight * height)));
        } else {
            const int x = static_cast<int>(std::lround(whiteIndex * white));
            const int right = static_cast<int>(std::lround((whiteIndex + 1) * white));
            // At least 2 pixels wide so a key stays visible when the panel is very narrow.
            key.setGeometry(x, 0, std::max(2, right - x), height);
            ++whiteIndex;
        }
    }
}

// --- Live measures -----------------------------------------------------------------------------------

LandmarkInput TFormReperes::currentInput(std::int32_t option) const
{
    // Packs the button states and thresholds that landmarks_.addValue needs to decide whether a
    // frame counts toward F0, range or both.
    LandmarkInput input;
    input.option = option;
    input.speechDown = sbF0_->isChecked();
    input.rangeDown = sbRange_->isChecked();
    input.f0MinHz = state().analysis().f0MinHz;
    input.noiseThreshold = noiseThreshold_;
    return input;
}

// Called for each analysed frame; the average F0 is passed by reference so addValue can update the
// dispatcher's value in place.
void TFormReperes::UpdateF0AndDraw(std::int32_t option, double& myAverageF0)
{
    const AnalysisState& analysis = state().analysis();
    const LandmarkUpdate update = landmarks_.addValue(analysis.localF0, analysis.localEnergy, currentInput(option),
        myAverageF0);
    // A rejected frame leaves every display unchanged.
    if (update.rejected)
        return;
    if (update.averageChanged)
        editF0_->setText(fromUtf8(hertzText(myAverageF0, false)));
    // The new square is drawn at the bin's previous count, so the bar grows by one step without a
    // full redraw.
    if (update.speechCounted)
        drawSquare(true, update.speechBin, update.speechCountBefore);
    if (update.lowShown)
        editLow_->setText(fromUtf8(hertzText(landmarks_.low(), false)));
    if (update.highShown)
        editHigh_->setText(fromUtf8(hertzText(landmarks_.high(), false)));
    // The notes label depends on both limits, so it is rebuilt when either one changes.
    if (update.lowShown || update.highShown)
        labelNotes_->setText(fromUtf8(notesLabelText(landmarks_.notes(), landmarks_.rangeUnset(), language())));
    if (update.rangeCounted)
        drawSquare(false, update.rangeBin, update.rangeCountBefore);
    showPathology();
    paintF0_->update();
}

// The button is checkable: pressing starts the live recorder, releasing ends the take.
void TFormReperes::sbF0Click()
{
    if (sbF0_->isChecked()) {
        setTextColour(*sbF0_, bgrColor(0, 128, 128));
        context().analysis.LiveAudioRecorderActivate();
        return;
    }
    // The recorder keeps running while the range button is still down.
    stopRecorderIfIdle();
    // The F0 is marked as set only when the take counted more than one value.
    if (landmarks_.f0Count() > 1)
        landmarks_.setF0Set();
    showProsody();
}

void TFormReperes::sbRangeClick()
{
    if (sbRange_->isChecked()) {
        // A new range take starts from an unset range, so its low and high limits come from this
        // take alone.
        landmarks_.setRangeUnset();
        context().analysis.LiveAudioRecorderActivate();
        return;
    }
    stopRecorderIfIdle();
}

void TFormReperes::stopRecorderIfIdle()
{
    if (!sbF0_->isChecked() && !sbRange_->isChecked())
        context().analysis.LiveAudioRecorderDeActivate();
}

// setChecked does not emit clicked, so unchecking the buttons here does not run sbF0Click or
// sbRangeClick again.
void TFormReperes::AbortAll()
{
    context().analysis.LiveAudioRecorderDeActivate();
    landmarks_.setF0Count(1);
    sbF0_->setChecked(false);
    sbRange_->setChecked(false);
}

void TFormReperes::showProsody()
{
    landmarks_.computeProsody();
    labelProsody_->setText(fromUtf8(prosodyLabelText(landmarks_.prosody(), language())));
}

// --- Clears ------------------------------------------------------------------------------------------

void TFormReperes::fullClear()
{
    // Clears every measure in landmarks_ with the shared average F0; readCategoryFromTab then
    // keeps the category equal to the visible tab.
    landmarks_.clearAll(averageF0());
    editRangePatho_->clear();
    labelProsody_->clear();
    setGreyBoxes();
    readCategoryFromTab();
    noiseThreshold_ = landmarkNoiseThreshold(trackBarReperes_->value());
    showValues();
}

void TFormReperes::setGreyBoxes()
{
    for (QWidget* box : {static_cast<QWidget*>(editF0_), static_cast<QWidget*>(editLow_),
             static_cast<QWidget*>(editHigh_), static_cast<QWidget*>(editRangePatho_), static_cast<QWidget*>(sbF0_),
             static_cast<QWidget*>(sbRange_)})
        setTextColour(*box, kColorGrey);
}

// Stops any live take before clearing, then redraws at once through TimerRepaintTimer instead of
// waiting for the timer.
void TFormReperes::sbClearF0Click()
{
    AbortAll();
    landmarks_.clearF0(averageF0());
    labelProsody_->clear();
    f0Title_.clear();
    TimerRepaintTimer();
    showValues();
}

void TFormReperes::sbClearEtendueClick()
{
    AbortAll();
    landmarks_.clearRange(averageF0());
    editRangePatho_->clear();
    rangeTitle_.clear();
    TimerRepaintTimer();
    showValues();
}

void TFormReperes::sbAllRazClick()
{
    AbortAll();
    f0Title_.clear();
    rangeTitle_.clear();
    fullClear();
    TimerRepaintTimer();
}

// Each value is printed as unset when landmarks_ reports it so, instead of its stored number.
void TFormReperes::showValues()
{
    const double average = averageF0();
    editF0_->setText(fromUtf8(hertzText(average, landmarks_.f0Unset())));
    editLow_->setText(fromUtf8(hertzText(landmarks_.low(), landmarks_.rangeUnset())));
    editHigh_->setText(fromUtf8(hertzText(landmarks_.high(), landmarks_.rangeUnset())));
    labelNotes_->setText(fromUtf8(notesLabelText(landmarks_.notes(), landmarks_.rangeUnset(), language())));
}

// Only in expert mode; a factor of 0 or less keeps the previous text but still sets its colour.
void TFormReperes::showPathology()
{
    if (!state().expertMode)
        return;
    const double factor = landmarks_.rangePathology();
    // fixedText gets the factor with 4 and 2, for example a factor of 1.5 printed with two
    // decimals.
    if (factor > 0)
        editRangePatho_->setText(fromUtf8(fixedText(factor, 4, 2)));
    setTextColour(*editRangePatho_, rangePathologyColor(factor));
}

// Runs on a click on the notes label: limits typed into the low and high boxes replace the
// measured ones.
void TFormReperes::LabelNotesClick()
{
    landmarks_.setTypedLimits(editLow_->text().toStdString(), editHigh_->text().toStdString());
    showValues();
    showPathology();
}

// Persists the slider in the shared state so the next window preparation restores it.
void TFormReperes::TrackBarReperesChange()
{
    state().trackBars.noisePosition = trackBarReperes_->value();
    noiseThreshold_ = landmarkNoiseThreshold(trackBarReperes_->value());
}

// --- Drawing -----------------------------------------------------------------------------------------

double TFormReperes::spectrogramGain() const
{
    // For example a gain position of 2 gives 500 * 4 = 2000; the value only sets the colour of the
    // bars.
    return kBaseGain * std::pow(2.0, state().trackBars.gainPosition);
}

// A non-const reference into the dispatcher state, so updates made by landmarks_ reach the
// dispatcher's average.
double& TFormReperes::averageF0() const
{
    return context().analysis.dispatcher().myAverageF0;
}

// Boundary between the F0 histogram above and the range histogram below.
int TFormReperes::mid() const
{
    return paintF0_->image().height() / 2;
}

void TFormReperes::clearHalf(bool top)
{
    QImage& image = paintF0_->image();
    if (image.isNull())
        return;
    QPainter p(&image);
    if (top)
        p.fillRect(0, 0, image.width(), mid(), kHalfColour);
    else
        p.fillRect(0, mid(), image.width(), image.height() - mid(), kHalfColour);
}

void TFormReperes::ShowMarkers()
{
    QImage& image = paintF0_->image();
    if (image.isNull())
        return;
    const LandmarkAxis& axis = landmarks_.axis();
    const int height = image.height();
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    // Ten grid lines from 100 to 1000 Hz, labelled at the top and bottom of the image; only the
    // last label carries the unit.
    for (int hz = 100; hz <= 1000; hz += 100) {
        const int x = axis.columnOf(hz);
        p.setPen(kAxisGrey);
        p.drawLine(x, 0, x, height);
        const QString label = QString::number(hz) + (hz == 1000 ? QStringLiteral(" Hz") : QString());
        p.setPen(Qt::white);
        p.drawText(x + 2, 5 + 10, label);
        p.drawText(x + 2, height - 15 + 10, label);
    }
    p.setPen(QPen(kAxisGrey, 1, Qt::DotLine));
    const int average = axis.columnOf(averageF0());
    p.drawLine(average, 0, average, height);
    p.setPen(kAxisGrey);
    // A white line between two grey ones marks the boundary between the halves.
    p.drawLine(0, mid() - 1, image.width(), mid() - 1);
    p.drawLine(0, mid() + 1, image.width(), mid() + 1);
    p.setPen(Qt::white);
    p.drawLine(0, mid(), image.width(), mid());
    // Three caption rows per half: two fixed rows and the title of the loaded file, which is empty
    // for live takes.
    p.drawText(5, 20 + 10, text3(kHistogramOfF0));
    p.drawText(5, 40 + 10, text3(kFundamentalF0));
    p.drawText(5, 60 + 10, f0Title_);
    p.drawText(5, mid() + 20, text3(kHistogramOfRange));
    p.drawText(5, mid() + 40, languageText(kTextVocalRange));
    p.drawText(5, mid() + 60, rangeTitle_);
}

void TFormReperes::drawHistogram(bool top)
{
    QImage& image = paintF0_->image();
    if (image.isNull())
        return;
    // For example with a bar width of 4, bin 10 starts at x = 40 and is 3 pixels wide, leaving a 1
    // pixel gap between bars.
    const int w = landmarks_.axis().barWidth();
    // F0 bars rise from the middle line, range bars from the bottom edge.
    const int base = top ? mid() : image.height();
    QPainter p(&image);
    for (int bin = 0; bin < kLandmarkLastBin; ++bin) {
        const std::int32_t count = top ? landmarks_.f0Bin(bin) : landmarks_.rangeBin(bin);
        // Empty bins draw nothing, so the background and markers show through.
        if (count < 1)
            continue;
        const int height = landmarkBarHeight(count);
        p.fillRect(bin * w, base - height, std::max(1, w - 1), height, qColour(landmarkCountColor(count, spectrogramGain())));
    }
}

void TFormReperes::drawSquare(bool top, int bin, std::int32_t countBefore)
{
    QImage& image = paintF0_->image();
    if (image.isNull())
        return;
    const int w = landmarks_.axis().barWidth();
    const int base = top ? mid() : image.height();
    // The square is one bar width tall and sits at the top of the bar height for the new count.
    const int height = landmarkBarHeight(countBefore + 1);
    QPainter p(&image);
    p.fillRect(bin * w, base - height, std::max(1, w - 1), w, qColour(landmarkCountColor(countBefore, spectrogramGain())));
}

void TFormReperes::drawFileAverage()
{
    QImage& image = paintF0_->image();
    if (image.isNull())
        return;
    const double average = averageF0();
    const QString text = fromUtf8(fileAverageText(average, landmarks_.prosody(), language()));
    QPainter p(&image);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    const int column = landmarks_.axis().columnOf(average);
    // The caption starts at the average's column, moved left when it would
    // leave the box.
    const int textWidth = p.fontMetrics().horizontalAdvance(text);
    // For example with an image 400 wide and a caption 120 wide, x is at most 278, so a column of
    // 350 prints the caption at 278.
    const int x = std::clamp(column, 0, std::max(0, image.width() - textWidth - 2));
    p.setPen(Qt::yellow);
    p.drawText(x, 32, text);
    p.setPen(Qt::red);
    // The red line goes from the middle line up to the caption row at the average's column.
    p.drawLine(column, mid(), column, 20);
}

void TFormReperes::TimerRepaintTimer()
{
    // Stopped here too because clear buttons call this method directly while the timer may still
    // be pending.
    timerRepaint_->stop();
    if (clearPending_) {
        clearPending_ = false;
        fullClear();
    }
    readCategoryFromTab();
    redrawHistograms();
}

// Order matters: the backgrounds are filled first, then the markers, then the bars on top of them.
void TFormReperes::redrawHistograms()
{
    clearHalf(true);
    clearHalf(false);
    ShowMarkers();
    drawHistogram(true);
    drawHistogram(false);
    paintF0_->update();
}

void TFormReperes::TimerRunningTimer()
{
    // Checked buttons alternate between red and purple each tick; unchecked ones go back to grey.
    blinkRed_ = !blinkRed_;
    for (QPushButton* button : {sbF0_, sbRange_}) {
        if (button->isChecked())
            setTextColour(*button, blinkRed_ ? kColorRed : bgrColor(128, 0, 128));
        else
            setTextColour(*button, kColorGrey);
    }
}

// --- Files -------------------------------------------------------------------------------------------

void TFormReperes::UpdateF0AndHistoFromFile(std::int32_t myChoice)
{
    if (myChoice < 1 || myChoice > 3)
        return;
    AnalysisState& analysis = state().analysis();
    const std::string& path = context().soundFiles.currentSoundPath;
    landmarks_.setF0Count(1);
    progressLoad_->setValue(10);
    // The WAV loader gets an empty progress sink; the bar only moves at 10 and 50 percent around
    // the load.
    NoProgress progress;
    loadWavFile(analysis, path, language(), context().errors, progress);
    // A failed load or an empty sound resets the bar and leaves all measures unchanged.
    if (analysis.loadStatus != 0 || analysis.soundLength <= 0) {
        progressLoad_->setValue(0);
        return;
    }
    progressLoad_->setValue(50);
    const QString name = bareNameOf(path);
    if (myChoice != 2) {
        landmarks_.clearF0(averageF0());
        f0Title_ = name;
    }
    if (myChoice != 1) {
        landmarks_.clearRange(averageF0());
        rangeTitle_ = name;
    }
    clearHalf(true);
    clearHalf(false);
    ShowMarkers();
    // Redraws only the half this file keeps: the F0 bars when only the range is analysed,
    // otherwise the range bars, which are empty when both were cleared.
    drawHistogram(myChoice == 2);
    analyseLandmarkFrames(
        context().analysis.engine(), landmarks_, [&] { UpdateF0AndDraw(myChoice, averageF0()); },
        [&](int frame, int frames) { progressLoad_->setValue(50 + roundEven(50.0 * frame / std::max(1, frames))); });
    // Only an analysis that fed the F0 histogram shows the prosody and the average caption and
    // marks the F0 as set.
    if (myChoice != 2) {
        showProsody();
        drawFileAverage();
        landmarks_.setF0Set();
    }
    // Kept for the patient report, which dates the measure by the file instead of today when it is
    // known.
    fileDate_ = modificationDate(path);
    showValues();
    showPathology();
    paintF0_->update();
}

void TFormReperes::sbLoadClick()
{
    AbortAll();
    const std::optional<std::string> path = fileChooser_();
    if (!path)
        return;
    loadFile(*path, 0);
}

// A category read from the file name switches the tab first; choice 0 means that choiceAsker_
// decides.
void TFormReperes::loadFile(const std::string& path, std::int32_t choice)
{
    const std::string bareName = std::filesystem::path(path).filename().string();
    const int category = categoryOfLandmarkFileName(bareName);
    if (category >= 0) {
        state().analysis().voiceCategory = static_cast<std::uint8_t>(category);
        selectCategoryTab();
    }
    // Stored before the choice check, so play and later analyses use this path even when the
    // choice is refused.
    context().soundFiles.currentSoundPath = path;
    if (choice == 0)
        choice = choiceAsker_();
    if (choice < 1 || choice > 3)
        return;
    UpdateF0AndHistoFromFile(choice);
    sbPlay_->show();
}

void TFormReperes::sbRecorderClick()
{
    AbortAll();
    const std::string name = context().recorder.recordSound();
    // toolMode is set back to kModeReperes after each recording, whether or not a sound was kept.
    state().analysis().toolMode = kModeReperes;
    if (name.empty() || name == RecordingSession::kUnknownSoundName)
        return;
    // The analysis choice comes from the recorded file's bare name through recordedSoundChoice.
    loadFile(name, recordedSoundChoice(std::filesystem::path(name).filename().string()));
}

void TFormReperes::sbPlayClick()
{
    const std::string& path = context().soundFiles.currentSoundPath;
    if (!path.empty())
        context().soundPlayer.playAsync(path);
}

void TFormReperes::playKey(int key)
{
    if (key < 0 || key >= kPianoKeyCount)
        return;
    DataFolders& folders = context().folders;
    // Nothing plays when the piano folder cannot be entered.
    if (!folders.enterPianoFolder())
        return;
    const std::filesystem::path note = folders.path("piano") / pianoKeys()[static_cast<std::size_t>(key)].fileName();
    context().soundPlayer.playAsync(note.string());
}

void TFormReperes::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Single-character keys are mapped to piano keys by letter; pianoKeyOfLetter gives a negative
    // value when the letter has none, and the key goes to the base window.
    const int key = text.size() == 1 ? pianoKeyOfLetter(text.at(0).toLatin1()) : -1;
    if (key >= 0) {
        playKey(key);
        return;
    }
    ToolWindow::keyPressEvent(event);
}

bool TFormReperes::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the mouse on the notes label applies the typed limits and consumes the event.
    if (watched == labelNotes_ && event->type() == QEvent::MouseButtonRelease) {
        LabelNotesClick();
        return true;
    }
    if (event->type() == QEvent::Resize) {
        for (int tab = 0; tab < 3; ++tab) {
            PaintBox& box = *tessitura_[static_cast<std::size_t>(tab)];
            if (watched == &box && box.syncImageSize())
                paintTessitura(box.image(), tab, language());
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

// --- Patient file ------------------------------------------------------------------------------------

void TFormReperes::sbPatientClick()
{
    // Copied before saving, so the stamped text is drawn on a copy and never on the displayed
    // histograms.
    const QImage picture = paintF0_->image().copy();
    SpectrumResults results(state(), context().patientDocument, context().beforeAfter, context().folders,
        context().errors);
    const std::string saved = results.AddNameAndSave(languageText(kTextVocalRange).toStdString(), shortDateToday(),
        [&picture](const std::filesystem::path& path, const std::string& stampText) {
            QImage stamped = picture;
            if (!stampText.empty()) {
                QPainter p(&stamped);
                p.setPen(Qt::white);
                p.drawText(25, 35, QString::fromStdString(stampText));
            }
            return stamped.save(QString::fromStdString(path.string()), "BMP");
        });
    // An empty path means that nothing was saved, so the stored vocal range picture keeps its
    // previous path.
    if (!saved.empty())
        state().pictures.vocalRange = saved;
    LandmarkReport report;
    // Without a file date the report says no file was loaded and uses today's date.
    report.fileLoaded = fileDate_ > 0;
    report.dateText = fileDate_ > 0 ? shortDateTime(fileDate_) : shortDateToday();
    // The report takes the values as shown in the boxes, including any limits typed by hand.
    report.f0Text = editF0_->text().toStdString();
    report.prosody = landmarks_.prosody();
    report.lowText = editLow_->text().toStdString();
    report.highText = editHigh_->text().toStdString();
    report.notes = landmarks_.notes();
    for (const std::string& line : landmarkPatientLines(report, language()))
        context().patientDocument.appendPatientLine(line);
    context().navigator.showModal(WindowId::Patient);
}

void TFormReperes::sbHelpClick()
{
    AbortAll();
    context().folders.openHelp("evaluation.htm");
}

// Both timers are stopped before closing so no tick runs on a closing window.
void TFormReperes::sbQuitClick()
{
    timerRepaint_->stop();
    timerRunning_->stop();
    close();
}

// Switching tabs ends any live take and stores the new tab as the voice category.
void TFormReperes::PageSelectChange()
{
    AbortAll();
    readCategoryFromTab();
}

void TFormReperes::closeEvent(QCloseEvent* event)
{
    // The play button is hidden again, so it returns only after the next file load.
    sbPlay_->hide();
    AbortAll();
    timerRunning_->stop();
    ToolWindow::closeEvent(event);
}

} // namespace tiravel
