/*
 * Runs the spectrum evaluation window: a scrolling live spectrogram from the microphone, or the
 * stored frames of a loaded WAV file, above a bottom area whose tabs switch between gauges with a
 * phase portrait, indicator curves, power, waveform and spectrum views. Handlers share the
 * AnalysisState reached through state().analysis() and the window's screen_ record, while checked
 * buttons hold the live flags: sbRecordOn means the microphone runs and energyBottomBtn makes the
 * bottom panel the target. A load runs DoLoadFile, showLoadedFile and analyseLoadedFile, ending in
 * showAnalysedSound, which enables selection. Deferred drawing sets redrawPending, which TimerWait
 * honours every 1.5 s while the microphone is off.
 */
#include "TFormSpectrumRT.h"

#include "GaugePainter.h"
#include "IndicatorCurvePainter.h"
#include "IndicatorPanel.h"
#include "MeasuresReadout.h"
#include "ScreenColors.h"
#include "SelectionOverlay.h"
#include "SoundFileChooser.h"
#include "SoundFileControls.h"
#include "SoundFileTexts.h"
#include "SpectrogramPainter.h"
#include "SpectrumButtonPanel.h"
#include "SpectrumIcons.h"
#include "SpectrumTexts.h"
#include "TimeViewPainters.h"
#include "analysis/F0Detection.h"
#include "analysis/IndicatorValues.h"
#include "analysis/LoadedSoundAnalysis.h"
#include "analysis/PeakTools.h"
#include "analysis/SoundAnalysis.h"
#include "analysis/Spectrum.h"
#include "audio/RecordingSession.h"
#include "audio/SoundRecorder.h"
#include "audio/WavFolder.h"
#include "audio/WavReader.h"
#include "core/LanguageTexts.h"
#include "core/NumberFormat.h"
#include "evaluation/LandmarkTool.h"
#include "evaluation/spectrum/EvaluationEdits.h"
#include "evaluation/spectrum/FormantZones.h"
#include "evaluation/spectrum/IndicatorScale.h"
#include "evaluation/spectrum/LiveCapture.h"
#include "evaluation/spectrum/LiveIndicators.h"
#include "evaluation/spectrum/PatientResults.h"
#include "evaluation/spectrum/SelectionMeasures.h"
#include "evaluation/spectrum/QuietFileOffer.h"
#include "evaluation/spectrum/RecordingNames.h"
#include "evaluation/spectrum/ResultDumps.h"
#include "evaluation/spectrum/SelectionWav.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/SpectrogramGeometry.h"
#include "evaluation/spectrum/SpectrogramMail.h"
#include "evaluation/spectrum/WaveformScale.h"
#include "patient/BeforeAfterRecordings.h"
#include "patient/PatientDocument.h"
#include "patient/PatientSummary.h"
#include "patient/SelfAssessment.h"
#include "platform/ErrorReporter.h"
#include "platform/mail/CurlMailClient.h"
#include "platform/SoundPlayer.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/MailSettings.h"
#include "shell/ProgramState.h"
#include "shell/StartupSettings.h"
#include "shell/ui/Navigator.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/ShortDates.h"
#include "shell/ui/WindowPresenter.h"
#include "shell/ui/ProgressBarSink.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tiravel {

namespace texts = spectrum_texts;
namespace file_texts = sound_file_texts;

namespace {

// Tabs are created with empty captions and named by setTexts, which reads texts::kTabs for each of
// these indexes, so that table needs at least this many entries.
constexpr int kTabCount = 9;

// Upper display frequency for each ComboFreq item in order; applyComboFreq clamps the item to
// 0..4, so item 0 shows up to 10000 Hz and item 4 up to 500 Hz.
constexpr std::int32_t kDisplayMaxHz[5] = {10000, 5000, 2500, 1000, 500};
// Copied one by one into screen_.noteFrequencies by the constructor and handed from there to the
// phase portrait in DrawPhasePortrait's inputs.
constexpr std::int32_t kNoteFrequencies[SpectrumScreenState::kNoteCount] = {65, 73, 82, 87, 98, 110, 123, 131, 147,
    165, 175, 196, 220, 250, 262, 295, 330, 350, 392, 440, 500, 524, 588, 660, 698, 784, 880, 998, 1048, 1176, 1320,
    1396};

constexpr int kDefaultComboItem = 2;      // 2500 Hz
// The gain is kBaseGain times 2 to the slider position, so position 2 gives 500 × 4 = 2000.
constexpr int kDefaultGainPosition = 2;   // gain 2000
// scrollStep is the slider position plus one, so position 1 gives a step of 2.
constexpr int kDefaultSpeedPosition = 1;  // columns of 2 pixels
constexpr double kBaseGain = 500;
// Interval of timerWait_, which runs only while the window is shown and redraws only when
// redrawPending is set.
constexpr int kRepaintDelayMs = 1500;

// Window layout, pixels.
constexpr int kMargin = 6;
// The palette box sits left of the panels, which start one margin after its right edge.
constexpr int kPaletteWidth = 30;
constexpr int kPaletteHeight = 150;
constexpr int kTabHeight = 28;
// Rows kept free under the top panel in full screen; in the half layout kHalfScreenReserve is
// taken off half the height left under the button panel.
constexpr int kFullScreenReserve = 70;
constexpr int kHalfScreenReserve = 35;

// Tick of playTimer_; each tick advances the play bar once.
constexpr int kPlayCursorMs = 100;
// Height of the play bar drawn along the top edge of the top spectrogram.
constexpr int kPlayCursorHeight = 5;
// Factors handed to AmplifyActualFile by the plus and minus buttons, for the whole sound or the
// shown selection.
constexpr double kPlusFactor = 1.5;
constexpr double kMinusFactor = 0.66;
// Target of the quiet-file amplification: the factor is this value over bandEnergyMax, so a
// maximum of 0.1 gives 0.3 / 0.1 = 3.
constexpr double kAmplifiedBandEnergy = 0.3;
// sbPlayClick plays a file only when its path is longer than this many characters.
constexpr std::size_t kShortestPlayedName = 5;
// Played asynchronously by sbOkClick just before the window closes.
constexpr const char* kSilenceSound = "silence.WAV";

// Starting size; the constructor also keeps the window at least 960 by 600.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 860;

// The date stamp of an expert picture: top-left corner, pixels.
constexpr int kStampX = 25;
constexpr int kStampY = 35;


// Formats through fixedText and converts to QString, so every numeric readout of the window uses
// the same width and decimals rule.
QString fixed(double value, int width, int decimals)
{
    return QString::fromStdString(fixedText(value, width, decimals));
}

// A widget's palette is copied, changed in one role and set back whole, since setPalette replaces
// the palette as a unit.
void setTextColor(QWidget& widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

// Wraps text in double quotes, for file names in titles, tool tips and memo lines.
QString quoted(const std::string& text)
{
    return QStringLiteral("\"") + QString::fromStdString(text) + QStringLiteral("\"");
}

// Last path component, e.g. the file name of a full WAV path; std::filesystem gives an empty name
// for a path ending in a separator.
std::string fileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Last-modified time in seconds since the epoch, or 0 when Qt reports no valid date, e.g. for a
// missing file; appendIndicatorBlock treats 0 as unknown.
std::int64_t modificationDate(const std::string& path)
{
    const QDateTime date = QFileInfo(QString::fromStdString(path)).lastModified();
    return date.isValid() ? date.toSecsSinceEpoch() : 0;
}

} // namespace

// Members are built in declaration order, and this list reads indicators_ to build
// measuresReadout_, paintEnergyBottom_ to parent labelDbReadout_, and dialogChooser_ and curlMail_
// to set chooser_ and mailClient_, so each of these must be declared before its user; chooser_ and
// mailClient_ are plain pointers to the owned objects.
TFormSpectrumRT::TFormSpectrumRT(const WindowContext& context)
    : TiravelWindow(context, "FormSpectrumRT")
    , live_(context.state.analysis(), screen_)
    , buttons_(new SpectrumButtonPanel(this))
    , paintPalette_(new PaintBox(this, "PaintPalette"))
    , paintEnergyTop_(new PaintBox(this, "PaintEnergyTop"))
    , tabIndicators_(new QTabBar(this))
    , paintEnergyBottom_(new PaintBox(this, "PaintEnergyBottom"))
    , indicators_(new IndicatorPanel(this))
    , measuresReadout_(new MeasuresReadout(indicators_->PaintIndicator))
    , labelDbReadout_(new QLabel(paintEnergyBottom_))
    , timerWait_(new QTimer(this))
    , files_(new SoundFileControls(this))
    , selection_(context.analysis.engine(), screen_.selection, context.errors)
    , results_(context.state, context.patientDocument, context.beforeAfter, context.folders, context.errors)
    , operations_(context.state.analysis(), context.soundFiles, context.errors)
    , dialogChooser_(std::make_unique<PresentedSoundFileChooser>(context.presenter))
    , chooser_(dialogChooser_.get())
    , timeViews_(std::make_unique<TimeViewPainters>())
    , curlMail_(std::make_unique<CurlMailClient>())
    , mailClient_(curlMail_.get())
    , playTimer_(new QTimer(this))
    , playCursor_(context.clock)
    , imageRef_(GaugePainter::makeScalePicture())
{
    // Tabs are added empty and get captions in setTexts; their indexes are what the kTab constants
    // are compared with throughout.
    tabIndicators_->setObjectName("TabIndicators");
    for (int i = 0; i < kTabCount; ++i)
        tabIndicators_->addTab(QString());
    tabIndicators_->setExpanding(false);
    labelDbReadout_->setObjectName("LabelDbReadout");
    labelDbReadout_->setAutoFillBackground(true);
    // The dB label is shown only while the mouse moves over the bottom spectrogram of a loaded
    // sound.
    labelDbReadout_->hide();
    paintPalette_->setBoxSize(kPaletteWidth, kPaletteHeight);
    paintEnergyTop_->setCursor(Qt::CrossCursor);
    paintEnergyBottom_->setCursor(Qt::CrossCursor);
    // Only the interval is set here; showEvent starts this timer and hideEvent stops it.
    timerWait_->setInterval(kRepaintDelayMs);
    for (int i = 0; i < SpectrumScreenState::kNoteCount; ++i)
        screen_.noteFrequencies[static_cast<std::size_t>(i)] = kNoteFrequencies[i];
    playTimer_->setInterval(kPlayCursorMs);
    // When file operations rewrite a sound, the path goes back through DoLoadFile so the screen
    // follows the new samples.
    operations_.setReload([this](const std::string& path) { DoLoadFile(path); });
    // Signals are connected once every widget and member they touch exists.
    connectControls();
    connectFileControls();
    connectResultControls();
    connectMouse();
    // layoutControls does no redrawing until FormCreate has set created_.
    resize(kWindowWidth, kWindowHeight);
    setMinimumSize(960, 600);
}

TFormSpectrumRT::~TFormSpectrumRT() = default;

// Gauges 1 to 4 open their matching tabs; gauge 0 gets no click handler.
void TFormSpectrumRT::connectControls()
{
    SpectrumButtonPanel& b = *buttons_;
    connect(b.sbRecordOn, &QToolButton::clicked, this, &TFormSpectrumRT::sbRecordOnClick);
    connect(b.sbClearSpace, &QToolButton::clicked, this, &TFormSpectrumRT::sbClearSpaceClick);
    connect(b.sbFull, &QToolButton::clicked, this, &TFormSpectrumRT::sbFullClick);
    connect(b.energyTopBtn, &QPushButton::clicked, this, &TFormSpectrumRT::energyTopBtnClick);
    connect(b.energyBottomBtn, &QPushButton::clicked, this, &TFormSpectrumRT::energyBottomBtnClick);
    // activated fires only on a user's choice, so setCurrentIndex in FormCreate does not call
    // ComboFreqChange.
    connect(b.ComboFreq, &QComboBox::activated, this, &TFormSpectrumRT::ComboFreqChange);
    // valueChanged also fires on setValue, which is why FormCreate blocks these two sliders while
    // it sets start positions.
    connect(b.TrackBar, &QSlider::valueChanged, this, &TFormSpectrumRT::TrackBarChange);
    connect(b.TrackSpeed, &QSlider::valueChanged, this, &TFormSpectrumRT::TrackSpeedChange);
    connect(b.sbWhiteBG, &QToolButton::clicked, this, &TFormSpectrumRT::sbWhiteBGClick);
    connect(b.sbFormants, &QToolButton::clicked, this, &TFormSpectrumRT::sbFormantsClick);
    connect(b.sbHelp, &QToolButton::clicked, this, &TFormSpectrumRT::sbHelpClick);
    connect(b.sbQuit, &QPushButton::clicked, this, &TFormSpectrumRT::sbOkClick);
    connect(tabIndicators_, &QTabBar::currentChanged, this, &TFormSpectrumRT::TabIndicatorsChange);
    connect(timerWait_, &QTimer::timeout, this, &TFormSpectrumRT::TimerWait);
    IndicatorPanel& p = *indicators_;
    connect(p.sbAll, &QPushButton::clicked, this, &TFormSpectrumRT::sbAllClick);
    connect(p.sbOneSecond, &QPushButton::clicked, this, &TFormSpectrumRT::sbOneSecondClick);
    connect(p.sbAge, &QPushButton::clicked, this, &TFormSpectrumRT::sbAgeClick);
    connect(p.gauges[1], &PaintBox::mouseDown, this, &TFormSpectrumRT::ImageHautClick);
    connect(p.gauges[2], &PaintBox::mouseDown, this, &TFormSpectrumRT::ImageAmplClick);
    connect(p.gauges[3], &PaintBox::mouseDown, this, &TFormSpectrumRT::ImageSNRClick);
    connect(p.gauges[4], &PaintBox::mouseDown, this, &TFormSpectrumRT::ImageHarmClick);
}

void TFormSpectrumRT::connectFileControls()
{
    SoundFileControls& f = *files_;
    connect(f.sbLoad, &QPushButton::clicked, this, &TFormSpectrumRT::sbLoadClick);
    connect(f.sbRecorder, &QPushButton::clicked, this, &TFormSpectrumRT::sbRecorderClick);
    connect(f.sbPlay, &QPushButton::clicked, this, &TFormSpectrumRT::sbPlayClick);
    connect(f.sbFilter, &QPushButton::clicked, this, &TFormSpectrumRT::sbFilterClick);
    connect(f.sbBoost, &QPushButton::clicked, this, &TFormSpectrumRT::sbBoostClick);
    connect(f.sbPlus3dB, &QPushButton::clicked, this, &TFormSpectrumRT::sbPlus3dBClick);
    connect(f.sbMinus3dB, &QPushButton::clicked, this, &TFormSpectrumRT::sbMinus3dBClick);
    connect(f.sbHear[0], &QPushButton::clicked, this, &TFormSpectrumRT::sbHearF1Click);
    connect(f.sbHear[1], &QPushButton::clicked, this, &TFormSpectrumRT::sbHearF2Click);
    connect(f.sbHear[2], &QPushButton::clicked, this, &TFormSpectrumRT::sbHearF3Click);
    connect(f.sbHear[3], &QPushButton::clicked, this, &TFormSpectrumRT::sbHearF4Click);
    // textEdited fires only on typing, so setText in prepareOptions or resetForLoading does not
    // trigger these handlers; PaintEnergyTopDblClick calls EditFilterChange itself.
    connect(f.EditHFBF, &QLineEdit::textEdited, this, &TFormSpectrumRT::EditHFBFChange);
    connect(buttons_->EditFilter, &QLineEdit::textEdited, this, &TFormSpectrumRT::EditFilterChange);
    connect(buttons_->sbEqualize, &QPushButton::clicked, this, &TFormSpectrumRT::sbEqualizeClick);
    connect(playTimer_, &QTimer::timeout, this, &TFormSpectrumRT::TimerPlayTimer);
    // Rows changed while pointFileList rebuilds the list are blocked there, and FileListBoxChange
    // also ignores changes during a load.
    connect(indicators_->FileListBox, &QListWidget::currentRowChanged, this, &TFormSpectrumRT::FileListBoxChange);
}

// Mouse events of the two spectrogram panels and the portrait box; what a drag does depends on the
// target panel and the tab.
void TFormSpectrumRT::connectMouse()
{
    connect(paintEnergyTop_, &PaintBox::mouseDown, this, &TFormSpectrumRT::PaintEnergyTopMouseDown);
    connect(paintEnergyTop_, &PaintBox::mouseMoved, this, &TFormSpectrumRT::PaintEnergyTopMouseMove);
    connect(paintEnergyTop_, &PaintBox::mouseUp, this, &TFormSpectrumRT::PaintEnergyTopMouseUp);
    connect(paintEnergyTop_, &PaintBox::doubleClicked, this, &TFormSpectrumRT::PaintEnergyTopDblClick);
    connect(paintEnergyBottom_, &PaintBox::mouseDown, this, &TFormSpectrumRT::PaintEnergyBottomMouseDown);
    connect(paintEnergyBottom_, &PaintBox::mouseMoved, this, &TFormSpectrumRT::PaintEnergyBottomMouseMove);
    connect(paintEnergyBottom_, &PaintBox::mouseUp, this, &TFormSpectrumRT::PaintEnergyBottomMouseUp);
    connect(indicators_->PaintIndicator, &PaintBox::mouseDown, this, &TFormSpectrumRT::PaintIndicatorMouseDown);
    connect(indicators_->PaintIndicator, &PaintBox::mouseUp, this, &TFormSpectrumRT::PaintIndicatorMouseUp);
}

// --- Creation, options and layout -------------------------------------------------------

void TFormSpectrumRT::FormCreate()
{
    // Fonts and texts are applied on every call so a language change shows; everything after the
    // created_ test runs only on the first call.
    live_.setFont(font());
    portrait_.setFont(font());
    setTexts();
    files_->setTexts(language());
    setIndicatorTexts();
    if (created_)
        return;
    // The level and filter buttons stay disabled until sbLoadClick gets a path and calls
    // EnableTunings.
    DisableTunings();
    SpectrumButtonPanel& b = *buttons_;
    // The top panel starts as the drawing target.
    b.energyTopBtn->setChecked(true);
    setPanelFonts();
    // The blockers keep TrackBarChange and TrackSpeedChange from running on these start values;
    // the state they would set is written below by hand.
    const QSignalBlocker blockGain(b.TrackBar);
    const QSignalBlocker blockSpeed(b.TrackSpeed);
    b.TrackBar->setValue(kDefaultGainPosition);
    b.TrackSpeed->setValue(kDefaultSpeedPosition);
    // 500 × 2² = 2000, the same formula TrackBarChange uses, and the level scale is rebuilt from
    // it.
    screen_.spectrogramGain = kBaseGain * std::pow(2.0, kDefaultGainPosition);
    levels_ = LevelScale(screen_.spectrogramGain);
    // Remembered so a later TrackBarChange to the same position skips its redraw.
    lastDrawnGainPosition_ = kDefaultGainPosition;
    screen_.scrollStep = kDefaultSpeedPosition + 1;
    // The scale follows the combo box from the next opening on; until then
    // the shared view keeps the start values.
    b.ComboFreq->setCurrentIndex(kDefaultComboItem);
    live_.prepareGridLabels(view().displayMinHz, view().displayMaxHz, view().gridStepHz);
    // created_ is still false here, so layoutControls only places widgets and sizes images without
    // redrawing.
    layoutControls();
    // From here on, resizes redraw; the panels start blank with the frequency grid and the gauges
    // hidden.
    created_ = true;
    drawPalette();
    drawEmptySpectrogram(*paintEnergyTop_);
    drawEmptySpectrogram(*paintEnergyBottom_);
    DisableAllIndicators();
}

// Window title, button texts, tab captions and the gauge legend, all from the current language.
void TFormSpectrumRT::setTexts()
{
    setWindowTitle(text3(texts::kTitle));
    buttons_->setTexts(language(), state().languageTexts);
    for (int i = 0; i < kTabCount; ++i)
        tabIndicators_->setTabText(i, text3(texts::kTabs[static_cast<std::size_t>(i)]));
    // Five legend rows, one per threshold from 0.01 to 100, each value formatted with two decimals
    // and paired with a language text before going to live_.
    const std::array<QString, 5> legend = {fixed(0.01, 4, 2) + " + " + languageText(20),
        fixed(0.1, 4, 2) + " " + languageText(20), fixed(1, 4, 2) + " " + languageText(23),
        fixed(10, 4, 2) + " " + languageText(kTextPathology), fixed(100, 4, 2) + " + " + languageText(kTextPathology)};
    live_.prepareLegend(legend);
    prepareTimeViewTexts();
}


// Captions follow the language on every call; the value edits are set to a grey 0.0 only before
// the first creation.
void TFormSpectrumRT::setIndicatorTexts()
{
    IndicatorPanel& p = *indicators_;
    for (std::size_t i = 0; i < IndicatorPanel::kGaugeCount; ++i) {
        p.captions[i]->setText(text3(texts::kGaugeCaptions[i]));
        // A change of language keeps the values shown.
        if (created_)
            continue;
        p.edits[i]->setText(QStringLiteral("0.0"));
        setTextColor(*p.edits[i], QPalette::Text, toQColor(kColorGrey));
    }
    p.LabelLegend->setText(text3(texts::kGaugeLegend));
    p.sbAll->setText(text3(texts::kWholeSound));
    p.sbOneSecond->setText(text3(texts::kOneSecond));
    p.sbZone->setText(text3(texts::kSelectedZone));
    setAgeCaption();
}

// Checked shows the standard-thresholds text; unchecked shows the age prefix, the age in two
// digits and a closing parenthesis, e.g. age 45 gives the prefix, "45" and ")".
void TFormSpectrumRT::setAgeCaption()
{
    QPushButton& age = *indicators_->sbAge;
    if (age.isChecked())
        age.setText(text3(texts::kStandardThresholds));
    else
        age.setText(text3(texts::kAgeThresholdsPrefix) + fixed(screen_.patientAge, 2, 0) + ")");
}

// Applies what may change between openings: expert-only controls, edits filled from the analysis
// limits, the display range from the combo box and a reset sound kind; redrawPending lets
// TimerWait repaint once the window shows.
void TFormSpectrumRT::prepareOptions()
{
    SpectrumButtonPanel& b = *buttons_;
    const bool expert = state().expertMode;
    b.EditBoost->setVisible(expert);
    b.labelBoost->setVisible(expert);
    files_->sbBoost->setVisible(expert);
    indicators_->FileListBox->setVisible(expert);
    indicators_->MemoExpert->setVisible(expert);
    measuresReadout_->setVisible(expert);
    // Dump and mail controls are expert-only too.
    for (QWidget* control : std::initializer_list<QWidget*> {b.sbDumpFFT, b.sbDumpF0, b.sbEmail, b.EditEmail})
        control->setVisible(expert);
    // The F0 search floor and the high limit are shown as whole hertz.
    b.EditFilter->setText(fixed(state().analysis().f0MinHz, 3, 0));
    files_->EditHFBF->setText(fixed(state().analysis().highLimitHz, 3, 0));
    applyComboFreq();
    DisableTunings();
    files_->sbPlay->setToolTip(text3(file_texts::kReopenedPlayHint)
        + quoted(fileNameOf(context().soundFiles.currentSoundPath)));
    drawPalette();
    // drawPalette has already read paletteColors when they are zeroed here.
    screen_.paletteColors.fill(0);
    // A reopened window has no sound kind until the next load sets one with soundKindOf.
    context().soundFiles.soundKind = 0;
    b.sbEqualize->hide();
    screen_.redrawPending = true;
}

// Places every child from the window size, then redraws only after creation and only when a panel
// image really changed size.
void TFormSpectrumRT::layoutControls()
{
    // Clamped to 1 so the geometry below never starts from a zero size during early resizes.
    const int width = std::max(this->width(), 1);
    const int height = std::max(this->height(), 1);
    const int panelTop = SpectrumButtonPanel::kPanelHeight;
    buttons_->setGeometry(0, 0, width, panelTop);
    // The sound-file row runs along the bottom of the window.
    const int fileRowTop = height - SoundFileControls::kRowHeight;
    files_->setGeometry(0, fileRowTop, width, SoundFileControls::kRowHeight);
    // Panels start right of margin, palette and margin: 6 + 30 + 6 = 42.
    const int left = kMargin + kPaletteWidth + kMargin;
    const int panelWidth = std::max(1, width - left - kMargin);
    paintPalette_->move(kMargin, panelTop + kMargin);
    // Full screen gives the top panel nearly all the height under the buttons; otherwise a little
    // under half, e.g. 700 rows left gives 700 / 2 - 35 = 315.
    const int topHeight = screen_.fullScreen ? height - panelTop - kFullScreenReserve
                                             : (height - panelTop) / 2 - kHalfScreenReserve;
    paintEnergyTop_->setGeometry(left, panelTop + kMargin, panelWidth, std::max(1, topHeight));
    // geometry().bottom() is the panel's last row, hence the + 1 before the margin.
    const int tabTop = paintEnergyTop_->geometry().bottom() + 1 + kMargin;
    tabIndicators_->setGeometry(left, tabTop, panelWidth, kTabHeight);
    const int bottomTop = tabTop + kTabHeight;
    // The bottom spectrogram and the indicator panel share one rectangle down to a margin above
    // the file row; only one of them is visible at a time.
    const QRect bottom(left, bottomTop, panelWidth, std::max(1, fileRowTop - bottomTop - kMargin));
    paintEnergyBottom_->setGeometry(bottom);
    indicators_->setGeometry(bottom);
    indicators_->layoutChildren();
    // The dB label sits 200 pixels in from the right edge, or at 0 on a narrower panel.
    labelDbReadout_->move(std::max(0, bottom.width() - 200), 4);
    // Formant buttons follow the moved panels.
    placeFormantButtons();
    // Both syncs run before the test, so each image is resized even when the other changed.
    const bool topResized = paintEnergyTop_->syncImageSize();
    const bool bottomResized = paintEnergyBottom_->syncImageSize();
    if (!created_ || !(topResized || bottomResized))
        return;
    // Drawing columns beyond a narrowed panel are brought back to its width.
    screen_.topColumnX = std::min(screen_.topColumnX, paintEnergyTop_->width());
    screen_.bottomColumnX = std::min(screen_.bottomColumnX, paintEnergyBottom_->width());
    // Live frames cannot be redrawn, so the panels restart empty; a loaded sound is redrawn from
    // its stored frames.
    if (microphoneOn()) {
        drawEmptySpectrogram(*paintEnergyTop_);
        drawEmptySpectrogram(*paintEnergyBottom_);
    } else {
        DrawEnergyTable(1);
        if (!screen_.fullScreen)
            RefreshBottomScreen(currentTab());
    }
}

// The target panel's button text is red, the other black.
void TFormSpectrumRT::setPanelFonts()
{
    SpectrumButtonPanel& b = *buttons_;
    const bool bottom = b.energyBottomBtn->isChecked();
    setTextColor(*b.energyTopBtn, QPalette::ButtonText, bottom ? Qt::black : Qt::red);
    setTextColor(*b.energyBottomBtn, QPalette::ButtonText, bottom ? Qt::red : Qt::black);
}

// The wait timer starts polling redrawPending once the window is on screen.
void TFormSpectrumRT::showEvent(QShowEvent* event)
{
    TiravelWindow::showEvent(event);
    opened_ = true;
    timerWait_->start();
}

// No deferred redraws while hidden.
void TFormSpectrumRT::hideEvent(QHideEvent* event)
{
    timerWait_->stop();
    TiravelWindow::hideEvent(event);
}

void TFormSpectrumRT::closeEvent(QCloseEvent* event)
{
    // A close and a dialog rejection both pass through FormClose, so live input stops either way.
    FormClose();
    TiravelWindow::closeEvent(event);
}

void TFormSpectrumRT::reject()
{
    FormClose();
    TiravelWindow::reject();
}

// Stops the microphone and resets the analysis toolMode to 0.
void TFormSpectrumRT::FormClose()
{
    opened_ = false;
    stopLiveInput();
    state().analysis().toolMode = 0;
}

// --- Shared values and helpers ---------------------------------------------------------------

SpectrumViewDefaults& TFormSpectrumRT::view() const
{
    return state().spectrumView;
}

// Panel drawing settings: image size, display range, sample rate, level scale, background and
// formant options, and each formant zone limit turned into a pixel row with rowOfHz.
SpectrogramLook TFormSpectrumRT::lookFor(const PaintBox& box) const
{
    const AnalysisState& analysis = state().analysis();
    SpectrogramLook look;
    look.axes = {box.image().width(), box.image().height(), view().displayMinHz, view().displayMaxHz,
        analysis.sampleRate};
    look.levels = levels_;
    look.whiteBackground = screen_.whiteBackground;
    look.formants = screen_.formants;
    const FormantZonesHz zones = formantZonesHz(analysis.voiceCategory);
    for (std::size_t i = 0; i < zones.size(); ++i)
        look.zoneRows[i] = look.axes.rowOfHz(zones[i]);
    return look;
}

// Records zone limits in hertz and rows for the panel just drawn, and remembers that panel so
// placeFormantButtons aligns the hearing buttons with it.
void TFormSpectrumRT::noteFormantZones(const SpectrogramLook& look, const PaintBox& panel)
{
    const FormantZonesHz zones = formantZonesHz(state().analysis().voiceCategory);
    for (std::size_t i = 0; i < zones.size(); ++i)
        screen_.formantZoneHz[i] = zones[i];
    screen_.formantZoneY = look.zoneRows;
    formantPanel_ = &panel;
    placeFormantButtons();
}

// Each button's top is 5 pixels below the upper limit of its zone, at the
// right edge of the panel. A zone above the panel's top brings its button to
// the top, and the buttons of such zones stack downwards instead of hiding
// one another.
void TFormSpectrumRT::placeFormantButtons()
{
    auto& hear = files_->sbHear;
    // With formants off or no panel drawn yet, the buttons go back to the file row's slot; the
    // first button's parent tells whether all four are already there.
    if (!screen_.formants || formantPanel_ == nullptr) {
        if (hear[0]->parentWidget() == files_->formantSlot)
            return;
        for (QPushButton* button : hear) {
            files_->formantSlot->layout()->addWidget(button);
            button->show();
        }
        return;
    }
    const QRect panel = formantPanel_->geometry();
    constexpr int kBelowLimit = 5;
    constexpr int kGap = 2;
    std::array<int, 4> tops {};
    // Works upwards from the highest formant: each button must sit at least its neighbour's height
    // plus 2 below the button above, e.g. with the panel top at 100 and 24-row buttons, button 3
    // clamped to 100 pushes button 2 from 115 to 126.
    for (std::size_t i = tops.size(); i-- > 0;) {
        const int height = hear[i]->height();
        int top = panel.top() + screen_.formantZoneY[2 * i + 1] + kBelowLimit;
        if (i + 1 < tops.size())
            top = std::max(top, tops[i + 1] + hear[i + 1]->height() + kGap);
        // The upper bound is raised to the panel top when a button is taller than the panel, so
        // clamp always gets lo ≤ hi.
        tops[i] = std::clamp(top, panel.top(), std::max(panel.top(), panel.bottom() + 1 - height));
    }
    for (std::size_t i = 0; i < hear.size(); ++i) {
        QPushButton& button = *hear[i];
        // setParent hides a widget in Qt, so the reparented buttons are shown again and raised to
        // float over the panel.
        if (button.parentWidget() != this) {
            button.setParent(this);
            button.show();
            button.raise();
        }
        // Right-aligned one margin inside the panel's right edge.
        button.move(panel.right() + 1 - button.width() - kMargin, tops[i]);
    }
}

// energyBottomBtn's checked state is the only record of which panel is the target.
bool TFormSpectrumRT::bottomIsTarget() const
{
    return buttons_->energyBottomBtn->isChecked();
}

PaintBox& TFormSpectrumRT::targetPanel() const
{
    return bottomIsTarget() ? *paintEnergyBottom_ : *paintEnergyTop_;
}

std::int32_t TFormSpectrumRT::currentTab() const
{
    return tabIndicators_->currentIndex();
}

// The record button's checked state stands for the microphone; sbRecordOnClick unchecks it again
// when the recorder fails to start.
bool TFormSpectrumRT::microphoneOn() const
{
    return buttons_->sbRecordOn->isChecked();
}

void TFormSpectrumRT::applyComboFreq()
{
    // Clamped to the five table entries; item 1, for example, sets 5000 Hz and the grid step
    // gridStepHz gives for it.
    const int item = std::clamp(buttons_->ComboFreq->currentIndex(), 0, 4);
    view().displayMaxHz = kDisplayMaxHz[item];
    view().gridStepHz = gridStepHz(view().displayMaxHz);
    live_.prepareGridLabels(view().displayMinHz, view().displayMaxHz, view().gridStepHz);
}

void TFormSpectrumRT::drawPalette()
{
    SpectrogramPainter::drawPalette(paintPalette_->image(), screen_.whiteBackground, screen_.paletteColors);
    paintPalette_->update();
}

// A blank panel with the frequency grid; formant mode draws no grid.
void TFormSpectrumRT::drawEmptySpectrogram(PaintBox& box)
{
    const SpectrogramLook look = lookFor(box);
    SpectrogramPainter painter(box.image(), look);
    painter.clear();
    QPainter grid(&box.image());
    grid.setFont(font());
    if (!screen_.formants)
        painter.drawFrequencyGrid(grid, view().gridStepHz);
    box.update();
}

// --- Live loop ------------------------------------------------------------------------------------

void TFormSpectrumRT::DrawEnergyRealTime()
{
    // Draws one live buffer on the target panel; drawFrame reports which bottom views also take
    // this buffer.
    PaintBox& target = targetPanel();
    const SpectrogramLook look = lookFor(target);
    noteFormantZones(look, target);
    const LiveSpectrogram::BottomWork work
        = live_.drawFrame({target, !bottomIsTarget(), *paintEnergyBottom_, currentTab(), look});
    if (work.powerX)
        DrawPofT(*work.powerX, 0);
    if (work.waveform)
        DrawVOfT(1);
    if (work.spectrum)
        DrawFFT(0);
    // After a wrap with the gauges showing, the portrait starts over clean.
    if (live_.wrappedWithGauges())
        DrawPhasePortrait(kPortraitClear);
    drawLivePortraitPoint();
}

// With the gauges shown, each voiced buffer adds the pair of localF0 and
// the F0 N buffers earlier to the portrait.
void TFormSpectrumRT::drawLivePortraitPoint()
{
    const AnalysisState& analysis = state().analysis();
    const std::int32_t n = analysis.f0SmoothCount;
    // Skips silent or unvoiced buffers and any n that would index outside oldF0s, whose indexes
    // run from 0 to kF0HistorySize - 1.
    if (currentTab() != kTabIndicators || analysis.localEnergy <= kLiveSilenceEnergy || !(analysis.localF0 > 0)
        || n < 1 || n > kF0HistorySize)
        return;
    DrawPhasePortrait(kPortraitLivePoint, analysis.localF0, analysis.oldF0s[static_cast<std::size_t>(n - 1)]);
}

// Energy is shown in dB but never below -20, e.g. a toDecibel result of -35 shows as -20.
void TFormSpectrumRT::DumpVoiceParams()
{
    const AnalysisState& analysis = state().analysis();
    DumpdB(std::max(toDecibel(analysis.energyTotal), -20.0));
    DumpF0(analysis.localF0);
    if (screen_.indicatorsEnabled)
        refreshGauges();
}

IndicatorValues TFormSpectrumRT::indicators() const
{
    return currentIndicators(state().analysis());
}

// Zeroes each rated measure and the selection means, then shows the zeros.
void TFormSpectrumRT::ClearVoiceParams()
{
    AnalysisState& analysis = state().analysis();
    analysis.attackAlteration = 0;
    analysis.pitchInstability = 0;
    analysis.amplitudeInstability = 0;
    analysis.noiseSignalRatio = 0;
    analysis.harmonicPoverty = 0;
    analysis.selectionMeanF0 = 0;
    analysis.selectionMeanEnergy = 0;
    analysis.selectionLength = 0;
    DumpVoiceParams();
}

// Expert mode: the standard voice measures of the frames just rated by the
// gauges, in the readout beside them.
void TFormSpectrumRT::refreshMeasures(std::int32_t firstFrame, std::int32_t lastFrame)
{
    if (state().expertMode)
        measuresReadout_->showMeasures(measureSelection(state().analysis(), measurer_, firstFrame, lastFrame));
}

void TFormSpectrumRT::refreshGauges()
{
    const AnalysisState& analysis = state().analysis();
    // Values come in gauge order from inOrder; only the first kGaugeCount are shown.
    const std::array<double, IndicatorValues::kCount> values = currentIndicators(analysis).inOrder();
    for (std::size_t i = 0; i < IndicatorPanel::kGaugeCount; ++i)
        showGaugeValue(i, values[i]);
}

// The bar is drawn first because DrawRectInImage sets color by reference, and the value text then
// takes that color; a value of exactly 0 shows --- in grey instead.
void TFormSpectrumRT::showGaugeValue(std::size_t gauge, double value)
{
    PaintBox& image = *indicators_->gauges[gauge];
    QLineEdit& edit = *indicators_->edits[gauge];
    BgrColor color = kColorGreen;
    DrawRectInImage(image.image(), color, value);
    image.update();
    if (value == 0) {
        edit.setText(QStringLiteral("---"));
        setTextColor(edit, QPalette::Text, toQColor(kColorGrey));
        return;
    }
    edit.setText(fixed(value, 4, 2));
    setTextColor(edit, QPalette::Text, toQColor(color));
}

BgrColor TFormSpectrumRT::DrawRectInImage(QImage& image, BgrColor& colorOut, double value)
{
    // Thresholds depend on age adjustment and the patient age; imageRef_ is the scale picture made
    // in the constructor.
    return GaugePainter::DrawRectInImage(image, imageRef_, colorOut, value,
        gaugeThresholds(screen_.ageAdjusted, screen_.patientAge));
}

// --- Readouts ---------------------------------------------------------------------------------------

void TFormSpectrumRT::DumpF0(double myF0)
{
    buttons_->LabelF0->setText(QStringLiteral("F0 : ") + fixed(myF0, 4, 0) + QStringLiteral(" Hz"));
}

void TFormSpectrumRT::DumpdB(double mydB)
{
    buttons_->LabeldB->setText(text3(texts::kAmplitudePrefix) + fixed(mydB, 4, 0) + QStringLiteral(" dB"));
}

void TFormSpectrumRT::DumpDuration(std::int32_t iStart, std::int32_t iStop)
{
    // Span in seconds whatever the order of the ends, e.g. 22050 samples at 44100 Hz gives 0.50 s.
    const double seconds = std::abs(static_cast<double>(iStop) - iStart) / state().analysis().sampleRate;
    buttons_->LabelDuration->setText(text3(texts::kDurationPrefix) + fixed(seconds, 5, 2) + QStringLiteral(" s"));
}

// --- Stored-frame redraw and bottom views ---------------------------------------------------

void TFormSpectrumRT::DrawEnergyTable(std::int32_t topBottom)
{
    // topBottom 1 draws the top panel, any other value the bottom.
    PaintBox& box = topBottom == 1 ? *paintEnergyTop_ : *paintEnergyBottom_;
    const AnalysisState& analysis = state().analysis();
    const SpectrogramLook look = lookFor(box);
    noteFormantZones(look, box);
    SpectrogramPainter painter(box.image(), look);
    painter.clear();
    painter.drawStoredFrames(analysis, analysis.markerFrames);
    // Readouts are refreshed with the picture.
    DumpVoiceParams();
    QPainter grid(&box.image());
    grid.setFont(font());
    if (!screen_.formants)
        painter.drawFrequencyGrid(grid, view().gridStepHz);
    // The time grid gets the sound length in ms, e.g. 88200 samples at 44100 Hz gives 2000.
    painter.drawTimeGrid(grid, roundEven(static_cast<double>(analysis.soundLength) * 1000 / analysis.sampleRate));
    grid.end();
    // Only the top image carries the selection overlay, so only its redraw is reported to
    // selection_.
    if (topBottom == 1)
        selection_.panelRedrawn();
    box.update();
}

// Draws one indicator curve on the bottom panel with legend texts in the current language and
// returns the painter's average; the option is clamped into the curve tabs before the cast.
double TFormSpectrumRT::DrawMarker(std::int32_t option)
{
    IndicatorCurveTexts curveTexts;
    for (std::size_t i = 0; i < curveTexts.legend.size(); ++i)
        curveTexts.legend[i] = text3(texts::kCurveLegend[i]);
    curveTexts.averagePrefix = text3(texts::kAverage);
    curveTexts.secondsCaption = QString::fromLatin1(texts::kSecondsCaption);
    QImage& image = paintEnergyBottom_->image();
    const double average = IndicatorCurvePainter::drawCurve(image, state().analysis(),
        static_cast<IndicatorCurve>(std::clamp(option, kTabPitchCurve, kTabHarmonicCurve)), curveTexts);
    paintEnergyBottom_->update();
    return average;
}

void TFormSpectrumRT::TabIndicatorsChange()
{
    RefreshBottomScreen(currentTab());
}

// Every tab but kTabIndicators hides the gauges first and shows the bottom panel.
void TFormSpectrumRT::RefreshBottomScreen(std::int32_t option)
{
    if (option == kTabIndicators) {
        EnableAllIndicators();
        DumpVoiceParams();
        // Live points gather on a clean portrait.
        DrawPhasePortrait(microphoneOn() ? kPortraitClear : kPortraitRatedSpan);
        return;
    }
    DisableAllIndicators();
    // Curve tabs while live show the trace from the next buffer instead of stored frames; the
    // noise curve adds subharmonics; the frequency view shows frame 0 live or markerFrames[1] for
    // a loaded sound.
    if (option == kTabSpectrum)
        DrawEnergyTable(0);
    else if (isIndicatorCurveTab(option) && microphoneOn())
        clearLiveTrace();
    else if (isIndicatorCurveTab(option)) {
        DrawMarker(option);
        if (option == kTabNoiseCurve)
            DrawSubharms();
    } else if (option == kTabPower)
        DrawPofT(0, 1);
    else if (option == kTabTime)
        DrawVOfT(0);
    else if (option == kTabFrequency)
        DrawFFT(microphoneOn() ? 0 : state().analysis().markerFrames[1]);
}

// While the microphone is on, a curve tab shows the live trace from the
// next buffer on.
void TFormSpectrumRT::clearLiveTrace()
{
    screen_.traceContinues = false;
    paintEnergyBottom_->image().fill(toRgb(kColorIndicatorBand));
    paintEnergyBottom_->update();
}

// Gauges replace the bottom spectrogram, which is filled with the panel colour and hidden; in full
// screen the gauges stay hidden too.
void TFormSpectrumRT::EnableAllIndicators()
{
    screen_.indicatorsEnabled = true;
    paintEnergyBottom_->image().fill(toRgb(kColorGaugePanel));
    paintEnergyBottom_->hide();
    indicators_->setVisible(!screen_.fullScreen);
    // The age button appears only for a patient older than kAgeOfAdjustment.
    indicators_->sbAge->setVisible(screen_.patientAge > kAgeOfAdjustment);
    indicators_->FileListBox->setVisible(state().expertMode);
}

void TFormSpectrumRT::DisableAllIndicators()
{
    screen_.indicatorsEnabled = false;
    indicators_->hide();
    paintEnergyBottom_->setVisible(!screen_.fullScreen);
}

// --- Options -------------------------------------------------------------------------------------------

void TFormSpectrumRT::ComboFreqChange()
{
    applyComboFreq();
    // Full screen or a top target redraws the top panel, a bottom target the bottom one; the
    // frequency view follows either way.
    if (buttons_->sbFull->isChecked() || buttons_->energyTopBtn->isChecked())
        DrawEnergyTable(1);
    else if (buttons_->energyBottomBtn->isChecked())
        DrawEnergyTable(0);
    refreshFrequencyView();
}

// Runs on each slider change, typed or set: the gain becomes 500 × 2^position, e.g. position 3
// gives 4000, and the waveform range becomes ±range with its step.
void TFormSpectrumRT::TrackBarChange()
{
    const int position = buttons_->TrackBar->value();
    selection_.forget();
    screen_.spectrogramGain = kBaseGain * std::pow(2.0, position);
    levels_ = LevelScale(screen_.spectrogramGain);
    const AmplitudeScale amplitude = amplitudeScaleAt(position);
    view().amplitudeMax = amplitude.range;
    view().amplitudeMin = -amplitude.range;
    view().amplitudeStep = static_cast<std::int32_t>(amplitude.step);
    // No redraw while live or when the position matches the last one drawn.
    if (microphoneOn() || position == lastDrawnGainPosition_)
        return;
    lastDrawnGainPosition_ = position;
    DrawEnergyTable(bottomIsTarget() ? 0 : 1);
    refreshSelectionViews();
}

void TFormSpectrumRT::TrackSpeedChange()
{
    // Slider position 0 gives a step of 1, position 1 a step of 2.
    screen_.scrollStep = buttons_->TrackSpeed->value() + 1;
}

void TFormSpectrumRT::sbWhiteBGClick()
{
    // Background and palette change at once; the panels wait for TimerWait through redrawPending.
    screen_.whiteBackground = buttons_->sbWhiteBG->isChecked();
    screen_.backgroundColor = screen_.whiteBackground ? kColorWhiteBackground : kColorBlueBackground;
    drawPalette();
    screen_.redrawPending = true;
}

void TFormSpectrumRT::sbFormantsClick()
{
    screen_.formants = buttons_->sbFormants->isChecked();
    DrawEnergyTable(bottomIsTarget() ? 0 : 1);
    refreshFrequencyView();
}

void TFormSpectrumRT::TimerWait()
{
    // Does nothing live or without a pending redraw, and clears the flag before drawing so one
    // request gives one redraw.
    if (!screen_.redrawPending || microphoneOn())
        return;
    screen_.redrawPending = false;
    DrawEnergyTable(1);
    if (!screen_.fullScreen)
        RefreshBottomScreen(currentTab());
}

// --- Panels ----------------------------------------------------------------------------------------------

void TFormSpectrumRT::energyTopBtnClick()
{
    // Checked states are set by hand so the two buttons act as a pair.
    buttons_->energyTopBtn->setChecked(true);
    buttons_->energyBottomBtn->setChecked(false);
    setPanelFonts();
}

void TFormSpectrumRT::energyBottomBtnClick()
{
    buttons_->energyBottomBtn->setChecked(true);
    buttons_->energyTopBtn->setChecked(false);
    setPanelFonts();
    // Only the spectrum and power tabs take the bottom panel as target; any other tab is switched
    // to the spectrum, and currentChanged redraws it.
    if (currentTab() != kTabSpectrum && currentTab() != kTabPower)
        tabIndicators_->setCurrentIndex(kTabSpectrum);
}

void TFormSpectrumRT::sbFullClick()
{
    if (buttons_->sbFull->isChecked())
        EnableFullScreen();
    else
        DisableFullScreen();
}

// Everything under the top panel is hidden before the relayout that gives it the full height.
void TFormSpectrumRT::EnableFullScreen()
{
    screen_.fullScreen = true;
    buttons_->sbFull->setChecked(true);
    tabIndicators_->hide();
    paintEnergyBottom_->hide();
    indicators_->hide();
    LargePanelEnergyTop();
}

void TFormSpectrumRT::DisableFullScreen()
{
    screen_.fullScreen = false;
    buttons_->sbFull->setChecked(false);
    tabIndicators_->show();
    LargePanelEnergyTop();
    // setCurrentIndex emits currentChanged only for a new index, so a spectrum tab that is already
    // current is redrawn directly.
    if (currentTab() == kTabSpectrum)
        RefreshBottomScreen(kTabSpectrum);
    else
        tabIndicators_->setCurrentIndex(kTabSpectrum);
}

// The top panel's height follows the full-screen choice; the panels are
// redrawn at their new size.
void TFormSpectrumRT::LargePanelEnergyTop()
{
    layoutControls();
    // Live mode restarts the top scroll at column 0 on a blank panel.
    if (microphoneOn()) {
        screen_.topColumnX = 0;
        drawEmptySpectrogram(*paintEnergyTop_);
    } else {
        DrawEnergyTable(1);
    }
}

// --- Live capture and clearing ------------------------------------------------------------------

void TFormSpectrumRT::sbRecordOnClick()
{
    // The button has already toggled when this runs; the live measures are reset in both
    // directions.
    AnalysisState& analysis = state().analysis();
    resetLiveMeasures(analysis, screen_);
    setWindowTitle(text3(texts::kTitle));
    buttons_->LabelDuration->clear();
    buttons_->LabelF->clear();
    labelDbReadout_->hide();
    if (!microphoneOn()) {
        context().analysis.LiveAudioRecorderDeActivate();
        updateMicrophoneIcon();
        return;
    }
    // Live capture is prepared from the chosen display item before the recorder starts.
    prepareLiveCapture(analysis, screen_, buttons_->ComboFreq->currentIndex());
    // Live frames replace the analysed sound: there is nothing to select until the next one.
    selectionEnabled_ = false;
    screen_.selection.selecting = false;
    DisableTunings();
    context().analysis.LiveAudioRecorderActivate();
    // If the recorder is not active after activation, the button is unchecked so microphoneOn
    // matches the recorder.
    if (!context().analysis.LiveAudioRecorder1.Active())
        buttons_->sbRecordOn->setChecked(false);
    else
        DrawPhasePortrait(kPortraitClear); // the live points start on a clean portrait
    updateMicrophoneIcon();
}

// Unchecking first makes microphoneOn false before the recorder stops.
void TFormSpectrumRT::stopLiveInput()
{
    buttons_->sbRecordOn->setChecked(false);
    context().analysis.LiveAudioRecorderDeActivate();
    updateMicrophoneIcon();
}

void TFormSpectrumRT::updateMicrophoneIcon()
{
    buttons_->sbRecordOn->setIcon(SpectrumIcons::microphone(microphoneOn()));
}

// Starts the frame count and the target panel's column at 0, then clears what the current tab
// shows.
void TFormSpectrumRT::sbClearSpaceClick()
{
    AnalysisState& analysis = state().analysis();
    setWindowTitle(text3(texts::kTitle));
    analysis.energyFrameCount = 0;
    const std::int32_t tab = currentTab();
    const bool bottom = bottomIsTarget();
    (bottom ? screen_.bottomColumnX : screen_.topColumnX) = 0;
    // With the gauges showing, the bottom panel is hidden, so it is not cleared even as target.
    if (!(tab == kTabIndicators && bottom)) {
        PaintBox& box = targetPanel();
        SpectrogramPainter(box.image(), lookFor(box)).clear();
        box.update();
    }
    // The gauges tab redraws the top panel, zeroes the measures and clears the portrait.
    if (tab == kTabIndicators) {
        DrawEnergyTable(1);
        ClearVoiceParams();
        DumpVoiceParams();
        DrawPhasePortrait(kPortraitClear);
    } else if (isIndicatorCurveTab(tab)) {
        clearLiveTrace();
    } else if (tab == kTabPower) {
        ClearPOfT();
    } else if (tab == kTabTime) {
        DrawVOfT(0);
    } else if (tab == kTabFrequency) {
        DrawFFT(0);
    }
}

// Stops the play bar and live input before closing.
void TFormSpectrumRT::sbOkClick()
{
    stopPlayCursor();
    context().soundPlayer.playAsync(kSilenceSound);
    stopLiveInput();
    labelDbReadout_->hide();
    buttons_->sbEqualize->hide();
    close();
}

void TFormSpectrumRT::sbHelpClick()
{
    context().folders.openHelp("evaluation.htm");
}

// --- Selection ----------------------------------------------------------------------------------------------

bool TFormSpectrumRT::topSelectionActive() const
{
    // A top selection needs an analysed sound, no microphone and the top as target.
    return selectionEnabled_ && !microphoneOn() && !bottomIsTarget();
}

bool TFormSpectrumRT::bottomSelectionActive() const
{
    // A bottom selection also needs the spectrum tab.
    return selectionEnabled_ && !microphoneOn() && bottomIsTarget() && currentTab() == kTabSpectrum;
}

// Runs after a successful analysis: selection becomes possible, columns restart at 0, and the
// whole-sound button is checked with the zone button off until a span exists.
void TFormSpectrumRT::showAnalysedSound()
{
    selectionEnabled_ = true;
    selection_.reset();
    screen_.topColumnX = 0;
    screen_.bottomColumnX = 0;
    indicators_->sbZone->setEnabled(false);
    indicators_->sbAll->setChecked(true);
    // On the spectrum tab only the target panel is redrawn; other tabs redraw the top panel and
    // their own bottom view.
    if (currentTab() == kTabSpectrum) {
        DrawEnergyTable(bottomIsTarget() ? 0 : 1);
        return;
    }
    DrawEnergyTable(1);
    RefreshBottomScreen(currentTab());
}

// Draws what a step of the selection changed: the XOR outline and line on
// the top spectrogram, the click mark, the duration and the indicators.
void TFormSpectrumRT::showSelection(const SelectionUpdate& update)
{
    QImage& image = paintEnergyTop_->image();
    // The old outline and line are XORed again first, which restores the pixels under them, before
    // the new ones are drawn.
    if (update.eraseRect)
        SelectionOverlay::xorRect(image, update.eraseRect->first, update.eraseRect->second);
    if (update.eraseLine)
        SelectionOverlay::xorLine(image, *update.eraseLine);
    if (update.drawLine)
        SelectionOverlay::xorLine(image, *update.drawLine);
    if (update.clickHz) {
        buttons_->EditBoost->setText(fixed(*update.clickHz, 4, 0));
        SelectionOverlay::clickMark(image, screen_.selection.endX, screen_.selection.endY);
    }
    if (update.drawRect)
        SelectionOverlay::xorRect(image, update.drawRect->first, update.drawRect->second);
    // One repaint covers all overlay changes.
    if (update.eraseRect || update.eraseLine || update.drawLine || update.clickHz || update.drawRect)
        paintEnergyTop_->update();
    const bool gaugesShown = currentTab() == kTabIndicators;
    if (update.attackMoved && gaugesShown)
        DumpVoiceParams();
    if (update.duration)
        DumpDuration(update.duration->first, update.duration->second);
    if (update.spanShown && gaugesShown) {
        indicators_->sbZone->setEnabled(true);
        indicators_->sbZone->setChecked(true);
    }
    if (update.indicatorsComputed)
        DumpVoiceParams();
    // The rated span is kept in ascending order for later portraits, e.g. frames 40 and 12 become
    // 12 and 40.
    if (update.ratedFrames) {
        refreshMeasures(update.ratedFrames->first, update.ratedFrames->second);
        portraitFrames_ = std::minmax(update.ratedFrames->first, update.ratedFrames->second);
    }
    // The equalize button then amplifies the selection with factor 1.0 through sbEqualizeClick.
    if (update.offerKeepSelection)
        showEqualize(EqualizeRole::KeepSelection, text3(texts::kKeepSelection));
}

// At or below kAgeOfAdjustment the adjustment is switched off; the button shows only with the
// gauges on and an age above that.
void TFormSpectrumRT::setPatientAge(std::int32_t age)
{
    screen_.patientAge = age;
    if (age <= kAgeOfAdjustment) {
        indicators_->sbAge->setChecked(false);
        screen_.ageAdjusted = false;
    }
    indicators_->sbAge->setVisible(screen_.indicatorsEnabled && age > kAgeOfAdjustment);
    setAgeCaption();
}

// Thresholds change, so the current bottom view is redrawn.
void TFormSpectrumRT::sbAgeClick()
{
    screen_.ageAdjusted = indicators_->sbAge->isChecked();
    setAgeCaption();
    RefreshBottomScreen(currentTab());
}

void TFormSpectrumRT::PaintEnergyTopMouseDown(int x, int y)
{
    // pressTop returns the overlay changes, which showSelection draws.
    if (topSelectionActive())
        showSelection(selection_.pressTop(x, y, lookFor(*paintEnergyTop_).axes));
}

void TFormSpectrumRT::PaintEnergyTopMouseMove(int x, int y)
{
    // The frequency readout runs even while live; everything after the microphone test needs a
    // loaded sound.
    const SpectrogramAxes axes = lookFor(*paintEnergyTop_).axes;
    const SelectionReadout readout = selection_.readoutTop(x, y, axes);
    buttons_->LabelF->setText(
        languageText(kTextFrequency) + QStringLiteral(": ") + fixed(readout.frequencyHz, 4, 0) + QStringLiteral(" Hz"));
    if (microphoneOn())
        return;
    // On the frequency tab the FFT follows the frame under the cursor, mapped from x over the
    // panel width and frame count.
    if (selectionEnabled_ && currentTab() == kTabFrequency)
        DrawFFT(frameOfX(x, axes.width, state().analysis().energyFrameCount));
    if (topSelectionActive())
        showSelection(selection_.dragTop(x, axes));
    // Without a level at this point the amplitude label says so instead.
    if (readout.levelDb) {
        DumpdB(*readout.levelDb);
        DumpF0(*readout.frameF0);
    } else {
        buttons_->LabeldB->setText(text3(texts::kAmplitudeNotAvailable));
    }
}

void TFormSpectrumRT::PaintEnergyTopMouseUp(int x, int y)
{
    if (!topSelectionActive())
        return;
    const SelectionUpdate update = selection_.releaseTop(x, y, lookFor(*paintEnergyTop_).axes);
    showSelection(update);
    // A rated span also redraws the portrait for it.
    if (update.ratedFrames)
        DrawPhasePortrait(kPortraitSelectedSpan);
    refreshSelectionViews();
}

void TFormSpectrumRT::PaintEnergyTopDblClick(int /*x*/, int /*y*/)
{
    // Acts only after sbFilter or sbBoost enabled the double click.
    if (!filterDoubleClick_)
        return;
    const SpectrogramAxes axes = lookFor(*paintEnergyTop_).axes;
    // Uses the selection's start row, turned into hertz on the top axes.
    buttons_->EditFilter->setText(fixed(frequencyOfY(screen_.selection.startY, axes), 4, 0));
    // The frequency picked on the spectrogram counts as a typed entry.
    EditFilterChange();
}

void TFormSpectrumRT::PaintEnergyBottomMouseDown(int x, int y)
{
    if (bottomSelectionActive())
        selection_.pressBottom(x, y, lookFor(*paintEnergyBottom_).axes);
    // Time views track the drag whether or not a selection starts.
    timeViews_->dragging = true;
    timeViews_->dragStartX = x;
}

void TFormSpectrumRT::PaintEnergyBottomMouseMove(int x, int y)
{
    // The power view shows its readout for x on any move.
    if (currentTab() == kTabPower)
        showPowerReadout(x);
    if (currentTab() != kTabSpectrum)
        return;
    const SpectrogramAxes axes = lookFor(*paintEnergyBottom_).axes;
    buttons_->LabelF->setText(languageText(kTextFrequency) + QStringLiteral(": ") + fixed(frequencyOfY(y, axes), 4, 0)
        + QStringLiteral(" Hz"));
    if (microphoneOn() || !selectionEnabled_)
        return;
    DumpF0(selection_.frameF0At(x, axes.width));
    const QImage& image = paintEnergyBottom_->image();
    // pixel() is read only for points inside the image.
    if (!image.rect().contains(x, y))
        return;
    // The pixel colour is mapped back to decibels through screen_.colorToDb.
    const BgrColor color = fromRgb(image.pixel(x, y));
    labelDbReadout_->setText(text3(texts::kAmplitudePrefix) + fixed(screen_.colorToDb[colorToDbIndex(color)], 4, 0)
        + QStringLiteral(" dB"));
    labelDbReadout_->adjustSize();
    labelDbReadout_->show();
    // A drag in progress also shows its duration.
    if (const auto duration = selection_.dragDuration(x, axes.width))
        DumpDuration(duration->first, duration->second);
}

void TFormSpectrumRT::PaintEnergyBottomMouseUp(int x, int y)
{
    // Outside bottom selection, the release ends a time-view drag.
    if (bottomSelectionActive())
        showSelection(selection_.releaseBottom(x, y, lookFor(*paintEnergyBottom_).axes));
    else
        finishBottomDrag(x, y);
}

void TFormSpectrumRT::sbAllClick()
{
    // Resets the selection to the whole sound, then draws the portrait that fits the sound kind.
    showSelection(selection_.wholeSound());
    drawWholeSoundPortrait();
    refreshSelectionViews();
}

void TFormSpectrumRT::sbOneSecondClick()
{
    // The one-second span is sized from the top image width.
    showSelection(selection_.oneSecond(paintEnergyTop_->image().width()));
    DrawPhasePortrait(kPortraitSelectedSpan);
    refreshSelectionViews();
}

// --- Phase portrait ---------------------------------------------------------------------------------------

// "Son entier": the portrait, or the contour spectrum of a syllable
// repetition or a sung vowel; nothing for a kind the screen does not know.
void TFormSpectrumRT::drawWholeSoundPortrait()
{
    if (const std::optional<std::int32_t> mode = wholeSoundPortraitMode(context().soundFiles.soundKind))
        DrawPhasePortrait(*mode);
}

// Portraits are drawn only while the gauges are enabled; a live point is added to the image, other
// modes redraw it from the engine, sound kind and portraitFrames_.
void TFormSpectrumRT::DrawPhasePortrait(std::int32_t mode, double a, double b)
{
    if (!screen_.indicatorsEnabled)
        return;
    PaintBox& box = *indicators_->PaintIndicator;
    if (mode == kPortraitLivePoint) {
        PhasePortraitPainter::drawLivePoint(box.image(), a, b, state().analysis().f0Mean);
        box.update();
        return;
    }
    const PortraitInputs inputs {context().analysis.engine(), context().soundFiles.filterInput,
        context().soundFiles.soundKind, portraitFrames_, screen_.noteFrequencies, language(),
        text3(texts::kPhasePortrait), languageText(kTextFrequency)};
    portrait_.draw(box.image(), mode, inputs);
    box.update();
}

void TFormSpectrumRT::PaintIndicatorMouseDown(int x, int y)
{
    // Press and release on the portrait; a release that returns true redraws the rated span.
    portrait_.portrait().press(x, y);
}

void TFormSpectrumRT::PaintIndicatorMouseUp(int x, int y)
{
    if (portrait_.portrait().release(x, y))
        DrawPhasePortrait(kPortraitRatedSpan);
}

// Gauge clicks open tabs: Haut the pitch curve, Ampl the power, SNR the noise curve, Harm the
// harmonic curve.
void TFormSpectrumRT::ImageHautClick()
{
    tabIndicators_->setCurrentIndex(kTabPitchCurve);
}

void TFormSpectrumRT::ImageAmplClick()
{
    tabIndicators_->setCurrentIndex(kTabPower);
}

void TFormSpectrumRT::ImageSNRClick()
{
    tabIndicators_->setCurrentIndex(kTabNoiseCurve);
}

void TFormSpectrumRT::ImageHarmClick()
{
    tabIndicators_->setCurrentIndex(kTabHarmonicCurve);
}

// --- Sound files ------------------------------------------------------------------------------------------

void TFormSpectrumRT::sbLoadClick()
{
    // Resets before the dialog, so a cancel leaves a consistent screen and only asks for a redraw.
    resetForLoading();
    const std::optional<std::string> path
        = chooser_->chooseSoundFile(*this, text3(file_texts::kLoadHint), QString::fromLatin1(file_texts::kLoadFilter));
    if (!path) {
        screen_.redrawPending = true;
        return;
    }
    // Tunings are enabled once a path is chosen, even if the read then fails.
    EnableTunings();
    DoLoadFile(*path);
    pointFileList(*path);
    screen_.topColumnX = 0;
    screen_.bottomColumnX = 0;
    const AnalysisState& analysis = state().analysis();
    // Title and landmark update only for a sound read without error and with samples.
    if (analysis.loadStatus == 0 && analysis.soundLength > 0) {
        setWindowTitle(text3(file_texts::kOpenedCaption) + files_->LabelSoundFile->text());
        // The landmark tool's usual-pitch histogram follows the loaded sound.
        context().landmarks.UpdateF0AndHistoFromFile(1);
    }
}

// Expert mode lists the WAV files of the loaded file's folder and selects its row, with signals
// blocked so the rebuild does not load again.
void TFormSpectrumRT::pointFileList(const std::string& loadedPath)
{
    if (!state().expertMode)
        return;
    QListWidget& list = *indicators_->FileListBox;
    const QSignalBlocker block(list);
    fileListFolder_ = std::filesystem::path(loadedPath).parent_path();
    list.clear();
    for (const std::string& name : wavFileNames(fileListFolder_))
        list.addItem(QString::fromStdString(name));
    const QList<QListWidgetItem*> found
        = list.findItems(QString::fromStdString(fileNameOf(loadedPath)), Qt::MatchExactly);
    // -1 when the file is missing from the list, which leaves no row current.
    loadedFileIndex_ = found.isEmpty() ? -1 : list.row(found.front());
    list.setCurrentRow(loadedFileIndex_);
}

void TFormSpectrumRT::FileListBoxChange()
{
    const QListWidgetItem* item = indicators_->FileListBox->currentItem();
    if (loadingSound_ || !state().expertMode || item == nullptr)
        return;
    std::error_code error;
    // The error_code overload does not throw; a failure leaves the working folder as it was and
    // the load still gets the folder joined to the name.
    std::filesystem::current_path(fileListFolder_, error);
    loadedFileIndex_ = indicators_->FileListBox->currentRow();
    DoLoadFile((fileListFolder_ / item->text().toStdString()).string());
}

void TFormSpectrumRT::resetForLoading()
{
    if (currentTab() != kTabSpectrum) {
        buttons_->energyTopBtn->setChecked(true);
        energyTopBtnClick();
    }
    buttons_->EditFilter->setText(fixed(state().analysis().f0MinHz, 3, 0));
    selection_.reset();
    context().soundFiles.soundKind = 0;
    buttons_->sbEqualize->hide();
    recomputePending_ = false;
    indicators_->sbZone->setEnabled(false);
    indicators_->sbAll->setChecked(true);
}

// Shared by sbLoadClick, the file list, the recompute button, the recorder and the file
// operations' reload.
void TFormSpectrumRT::DoLoadFile(const std::string& myFilename)
{
    AnalysisState& analysis = state().analysis();
    // loadingSound_ keeps FileListBoxChange from starting a second load meanwhile.
    loadingSound_ = true;
    setLoadProgress(1);
    buttons_->sbEqualize->hide();
    // The sound kind from the name decides the whole-sound portrait later.
    context().soundFiles.soundKind = soundKindOf(myFilename);
    if (state().expertMode)
        indicators_->MemoExpert->appendPlainText(QStringLiteral("Read ") + QString::fromStdString(fileNameOf(myFilename)));
    // The bar creeps from 1 towards 10 as the reader goes through the file.
    ProgressBarSink progress(*files_->ProgressLoad, 9);
    loadWavFile(analysis, myFilename, state().language(), context().errors, progress);
    // A non-zero loadStatus puts the error code in the title; an empty sound skips display and
    // analysis.
    if (analysis.loadStatus != 0) {
        showReadError(fileNameOf(myFilename));
    } else if (analysis.soundLength > 0) {
        showLoadedFile(myFilename);
        analyseLoadedFile();
    }
    // Progress ends at 100 whatever happened.
    setLoadProgress(100);
    loadingSound_ = false;
}

void TFormSpectrumRT::setLoadProgress(int value)
{
    files_->ProgressLoad->setValue(value);
}

void TFormSpectrumRT::showReadError(const std::string& fileName)
{
    setWindowTitle(text3(file_texts::kReadErrorCaption) + QString::number(state().analysis().loadStatus)
        + text3(file_texts::kReadErrorWhile) + quoted(fileName));
}

// Stores the file's date for the patient block and the path that play, recompute, dumps and mail
// read.
void TFormSpectrumRT::showLoadedFile(const std::string& myFilename)
{
    const AnalysisState& analysis = state().analysis();
    const std::string fileName = fileNameOf(myFilename);
    setLoadProgress(10);
    currentSoundDate_ = modificationDate(myFilename);
    files_->LabelSoundFile->setText(text3(file_texts::kSoundFilePrefix) + QString::fromStdString(fileName));
    files_->sbPlay->setToolTip(text3(file_texts::kPlayFileHint) + quoted(fileName));
    DumpDuration(0, analysis.soundLength);
    context().soundFiles.currentSoundPath = myFilename;
    showSpeaker(fileName);
    setWindowTitle(text3(file_texts::kLoadedCaption) + quoted(fileName));
}

void TFormSpectrumRT::showSpeaker(const std::string& fileName)
{
    // A voice category in the name overrides the analysis category.
    const RecordingSpeaker speaker = speakerOf(fileName);
    if (speaker.voiceCategory)
        state().analysis().voiceCategory = *speaker.voiceCategory;
    files_->LabelPatient->clear();
    if (!speaker.age) {
        // A name without an age: the open patient record's age, if it has one,
        // and never the previous file's.
        const std::optional<int> recordAge = patientAgeOf(
            context().patientDocument.documentLines(), language(), QDate::currentDate().year());
        setPatientAge(recordAge.value_or(0));
        return;
    }
    // The category index is checked against the text table; out of range shows no category.
    const std::uint8_t category = state().analysis().voiceCategory;
    files_->LabelPatient->setText(QString::number(*speaker.age) + text3(file_texts::kAgeSuffix)
        + (category < file_texts::kVoiceCategories.size() ? text3(file_texts::kVoiceCategories[category]) : QString()));
    // A name with an age switches to the gauges.
    tabIndicators_->setCurrentIndex(kTabIndicators);
    setPatientAge(*speaker.age);
}

// Frame analysis fills progress up to 50; with no frames it stops there, else indicators, measures
// over frames 1 to count, the display, classification and the quiet-file offer follow.
void TFormSpectrumRT::analyseLoadedFile()
{
    AnalysisState& analysis = state().analysis();
    ProgressBarSink progress(*files_->ProgressLoad, 49);
    analyseLoadedFrames(context().analysis.engine(), progress);
    setLoadProgress(50);
    DumpF0(analysis.selectionMeanF0);
    setLoadProgress(80);
    if (analysis.energyFrameCount <= 0)
        return;
    computeLoadedIndicators(analysis);
    refreshMeasures(1, analysis.energyFrameCount);
    setLoadProgress(90);
    showAnalysedSound();
    results_.classifyRecording(context().soundFiles.currentSoundPath);
    offerQuietFileAmplification();
}

void TFormSpectrumRT::offerQuietFileAmplification()
{
    // quietFileOffer decides from bandEnergyMax whether amplification is offered.
    const std::optional<QuietFileOffer> offer = quietFileOffer(state().analysis().bandEnergyMax, state().language());
    if (offer)
        showEqualize(EqualizeRole::Amplify, QString::fromStdString(offer->caption));
}

// One button serves three roles; only Recompute sets recomputePending_.
void TFormSpectrumRT::showEqualize(EqualizeRole role, const QString& caption)
{
    equalizeRole_ = role;
    recomputePending_ = role == EqualizeRole::Recompute;
    buttons_->sbEqualize->setText(caption);
    buttons_->sbEqualize->show();
}

void TFormSpectrumRT::EnableTunings()
{
    for (QPushButton* button : {files_->sbMinus3dB, files_->sbPlus3dB, files_->sbFilter})
        button->setEnabled(true);
}

void TFormSpectrumRT::DisableTunings()
{
    for (QPushButton* button : {files_->sbMinus3dB, files_->sbPlus3dB, files_->sbFilter})
        button->setEnabled(false);
}

// Unity output gain, and the double click that copies a frequency into EditFilter becomes
// available.
void TFormSpectrumRT::sbFilterClick()
{
    context().soundFiles.outputGain = 1.0;
    enableFilterDoubleClick();
    operations_.filterBelowF0Search();
}

void TFormSpectrumRT::sbBoostClick()
{
    context().soundFiles.outputGain = 1.0;
    enableFilterDoubleClick();
    operations_.boostFromEdit(buttons_->EditBoost->text().toStdString());
}

void TFormSpectrumRT::sbPlus3dBClick()
{
    amplify(false, kPlusFactor);
}

void TFormSpectrumRT::sbMinus3dBClick()
{
    amplify(false, kMinusFactor);
}

// The role set by showEqualize decides: reload with the new floor, amplify the selection by 1.0,
// or lift a quiet file so bandEnergyMax reaches 0.3.
void TFormSpectrumRT::sbEqualizeClick()
{
    const AnalysisState& analysis = state().analysis();
    switch (equalizeRole_) {
    case EqualizeRole::Recompute:
        DoLoadFile(context().soundFiles.currentSoundPath);
        break;
    case EqualizeRole::KeepSelection:
        amplify(true, 1.0);
        break;
    case EqualizeRole::Amplify:
        // Expert only and with a positive maximum, which keeps the division defined.
        if (state().expertMode && analysis.bandEnergyMax > 0)
            amplify(false, kAmplifiedBandEnergy / analysis.bandEnergyMax);
        break;
    }
}

// The selection's samples when one is shown, else the whole sound.
void TFormSpectrumRT::amplify(bool selectionOnly, double factor)
{
    const SpectrumSelection& selection = screen_.selection;
    std::int32_t first = 0;
    std::int32_t last = state().analysis().soundLength;
    // The ends are ordered either way: a span dragged from sample 9000 back to 3000 gives 3000 to
    // 9000.
    if (selection.selectionShown) {
        first = std::min(selection.startSample, selection.endSample);
        last = std::max(selection.startSample, selection.endSample);
    }
    operations_.AmplifyActualFile(selectionOnly, factor, first, last);
}

// The band file is played only when writeFormantBand succeeds.
void TFormSpectrumRT::hearFormantBand(int formant)
{
    context().soundFiles.outputGain = 1.0;
    if (operations_.writeFormantBand(formant))
        context().soundPlayer.playAsync(operations_.filterFilePath().string());
}

// A valid entry becomes the F0 floor at once and the button offers a reload; an invalid one
// withdraws the offer.
void TFormSpectrumRT::EditFilterChange()
{
    const std::optional<std::int32_t> hz = readFilterEdit(buttons_->EditFilter->text().toStdString());
    if (!hz) {
        buttons_->sbEqualize->hide();
        recomputePending_ = false;
        return;
    }
    state().analysis().f0MinHz = *hz;
    showEqualize(EqualizeRole::Recompute, text3(file_texts::kRecompute));
}

void TFormSpectrumRT::EditHFBFChange()
{
    // Invalid text leaves the limit unchanged.
    if (const std::optional<double> hz = readHighLowEdit(files_->EditHFBF->text().toStdString()))
        applyHighLimit(state().analysis(), *hz);
}

// --- Playback ---------------------------------------------------------------------------------------------

bool TFormSpectrumRT::playingSound() const
{
    return playCursor_.moving();
}

// A second click while playing stops both sound and bar.
void TFormSpectrumRT::sbPlayClick()
{
    SoundPlayer& player = context().soundPlayer;
    if (playingSound()) {
        player.stop();
        stopPlayCursor();
        return;
    }
    const AnalysisState& analysis = state().analysis();
    const bool selection = screen_.selection.selectionShown;
    // With a selection shown the selection WAV plays, else the current sound.
    const std::string file = selection ? std::string(kSelectionWavName) : context().soundFiles.currentSoundPath;
    if (file.size() <= kShortestPlayedName || !std::filesystem::is_regular_file(file))
        return;
    player.playAsync(file);
    // The bar runs at the pace of the stored-frame redraw's time axis.
    const double soundMs = analysis.soundLength * 1000.0 / analysis.sampleRate;
    // E.g. 1000 ms of sound on a 1000-pixel panel gives 1 pixel per ms; the max keeps a zero
    // length from dividing by 0.
    const double pixelsPerMs = lookFor(*paintEnergyTop_).axes.width / std::max(1.0, static_cast<double>(roundEven(soundMs)));
    // A selection starts at its x and runs for its duration; the whole sound starts at 0.
    playCursor_.start(selection ? selection_.playStartX() : 0,
        selection ? screen_.selection.selectionDurationMs : soundMs, pixelsPerMs);
    playTimer_->start();
}

void TFormSpectrumRT::TimerPlayTimer()
{
    if (!playCursor_.moving())
        return;
    // Each tick advances once; at the end the timer stops and the bar turns blue.
    const PlayCursor::Position at = playCursor_.advance();
    drawPlayBar(at);
    if (at.ended)
        playTimer_->stop();
}

void TFormSpectrumRT::drawPlayBar(const PlayCursor::Position& at)
{
    QPainter painter(&paintEnergyTop_->image());
    // At least 1 pixel wide so the first tick shows.
    painter.fillRect(QRect(at.startX, 0, std::max(at.endX - at.startX, 1), kPlayCursorHeight),
        at.ended ? Qt::blue : Qt::red);
    painter.end();
    paintEnergyTop_->update();
}

// A stopped sound leaves its bar in blue as far as it went.
void TFormSpectrumRT::stopPlayCursor()
{
    playTimer_->stop();
    if (const std::optional<PlayCursor::Position> at = playCursor_.stop())
        drawPlayBar(*at);
}

// --- Recorder -----------------------------------------------------------------------------------------------

void TFormSpectrumRT::sbRecorderClick()
{
    // The microphone is released before recording.
    if (microphoneOn())
        stopLiveInput();
    const std::string name = context().recorder.recordSound();
    // Loads the recording unless the recorder returned no name or the unknown-sound name.
    if (!name.empty() && name != RecordingSession::kUnknownSoundName)
        DoLoadFile(name);
    screen_.redrawPending = true;
}

// --- Results: patient file, dumps and mail -------------------------------------------

void TFormSpectrumRT::connectResultControls()
{
    SpectrumButtonPanel& b = *buttons_;
    connect(b.sbPatient, &QToolButton::clicked, this, &TFormSpectrumRT::sbPatientClick);
    connect(b.sbDumpFFT, &QPushButton::clicked, this, &TFormSpectrumRT::sbDumpClick);
    connect(b.sbDumpF0, &QPushButton::clicked, this, &TFormSpectrumRT::sbDumpF0Click);
    connect(b.sbEmail, &QPushButton::clicked, this, &TFormSpectrumRT::sbEmailClick);
}


// White text on a blue box at (25, 35), sized to the text.
void TFormSpectrumRT::stampExpertPicture(QImage& picture, const std::string& stampText) const
{
    const QString text = QString::fromStdString(stampText);
    QPainter painter(&picture);
    painter.setFont(font());
    const QRect box = painter.boundingRect(QRect(kStampX, kStampY, picture.width(), picture.height()),
        Qt::AlignLeft | Qt::AlignTop, text);
    painter.fillRect(box, Qt::blue);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

// Saves the picture as a bitmap, stamped first in expert mode, and puts it on
// the clipboard.
SpectrumResults::PictureWriter TFormSpectrumRT::pictureWriter(QImage picture) const
{
    // The lambda owns its copy and is mutable, so stamping changes only that copy; a failed save
    // returns false and leaves the clipboard alone.
    return [this, picture](const std::filesystem::path& path, const std::string& stampText) mutable {
        if (!stampText.empty())
            stampExpertPicture(picture, stampText);
        if (!picture.save(QString::fromStdString(path.string()), "BMP"))
            return false;
        QGuiApplication::clipboard()->setImage(picture);
        return true;
    };
}

std::string TFormSpectrumRT::AddNameAndSave(const std::string& myTitle, QImage myBitmap)
{
    // Saves under a name built from the title and today's date.
    return results_.AddNameAndSave(myTitle, shortDateToday(), pictureWriter(std::move(myBitmap)));
}

QImage TFormSpectrumRT::bottomPicture() const
{
    // Visible gauges are widgets, so they are grabbed as rendered; otherwise the bottom image is
    // copied.
    if (indicators_->isVisibleTo(this))
        return indicators_->grab().toImage();
    return paintEnergyBottom_->image().copy();
}

void TFormSpectrumRT::sbPatientClick()
{
    // Saves both pictures, appends the indicator values, opens the patient window modally and
    // redraws afterwards.
    results_.savePatientPictures(
        shortDateToday(), pictureWriter(paintEnergyTop_->image().copy()), pictureWriter(bottomPicture()));
    appendIndicatorBlock();
    context().navigator.showModal(WindowId::Patient);
    screen_.redrawPending = true;
}

void TFormSpectrumRT::appendIndicatorBlock()
{
    // A file date of 0 means unknown and falls back to today.
    const std::string date = currentSoundDate_ > 0 ? shortDateTime(currentSoundDate_) : shortDateToday();
    results_.appendIndicatorBlock(
        context().soundFiles.currentSoundPath, currentSoundDate_, date, currentIndicators(state().analysis()));
}

void TFormSpectrumRT::addMemoLine(const std::string& line)
{
    indicators_->MemoExpert->appendPlainText(QString::fromStdString(line));
}

void TFormSpectrumRT::writeDump(const std::string& fileName, const std::string& text, const QString& memoPrefix)
{
    // The memo line is added only after a successful write.
    if (results_.writeDump(fileName, text))
        indicators_->MemoExpert->appendPlainText(memoPrefix + quoted(fileName));
}

void TFormSpectrumRT::sbDumpClick()
{
    // The FFT dump covers the frame where the selection starts.
    if (state().expertMode)
        writeDump(kFftDumpFileName, fftDumpText(state().analysis(), screen_.selection.startFrame),
            QStringLiteral("Dump instant FFT in "));
}

void TFormSpectrumRT::sbDumpF0Click()
{
    if (!state().expertMode)
        return;
    // The F0 dump's file name is derived from the sound's file name.
    const std::string name = f0DumpFileName(fileNameOf(context().soundFiles.currentSoundPath));
    writeDump(name, f0DumpText(state().analysis()), QStringLiteral("Dump F0 in "));
}

void TFormSpectrumRT::sbEmailClick()
{
    if (!state().expertMode)
        return;
    SpectrogramMail mail(*mailClient_, context().errors, [this](const std::string& line) { addMemoLine(line); },
        state().language());
    // A sound counts as loaded only with both a path and samples.
    const bool soundLoaded = !context().soundFiles.currentSoundPath.empty() && state().analysis().soundLength > 0;
    results_.mailSpectrogram(mail, soundLoaded, buttons_->EditEmail->text().toStdString(), shortDateToday(),
        pictureWriter(paintEnergyTop_->image().copy()));
}

} // namespace tiravel
