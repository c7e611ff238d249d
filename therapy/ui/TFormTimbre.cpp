/*
 * Drives the timbre exercise window. The microphone button starts the live recorder in
 * kModeTimbre. DrawTimbre then paints one column of discs into the half of the canvas chosen by
 * the radio group, scaled by the frequency combo and the sensitivity slider. Per-column drawing
 * clears only the current half. A change of frequency, the single-shot repaint timer and a
 * relayout clear both halves. The frequency limit and the slider position are copied into the
 * shared program state. Help, close and a side switch during recording all go through
 * microphoneOff.
 */
#include "TFormTimbre.h"

#include "core/NumberFormat.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/WindowContext.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace tiravel {

namespace {

// Upper display frequency for each combo index, in the same order as the items added in the
// constructor.
constexpr int kDisplayMax[5] = {10000, 5000, 2500, 1000, 500};
// Slider position that resetAmplitudeTrackBar restores; in DrawTimbre it gives a gain of 500 * 2^2
// = 2000.
constexpr int kDefaultGainPosition = 2;

// Rebuilds a QColor from the channel accessors, so the BgrColor palette constants of TimbreColumn
// can be used with QPainter.
QColor qColor(BgrColor c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

} // namespace

TFormTimbre::TFormTimbre(const WindowContext& context)
    : ToolWindow(context, "FormTimbre", {"Rééducation du timbre", "Speech Therapy - Voice richness", "Reeducación - Timbre"})
    , sbEnergyOn_(new QToolButton(this))
    , sbClearSpace_(new QPushButton(this))
    , sbHelp_(new QPushButton(this))
    , radioSwitch_(new QButtonGroup(this))
    , comboFreq_(new QComboBox(this))
    , trackBarTimbre_(new QSlider(Qt::Horizontal, this))
    , labelFreq_(new QLabel(this))
    , labelSensitivity_(new QLabel(this))
    , labelMessage_(new QLabel(this))
    , paintTimbre_(new PaintBox(this, "PaintTimbre", qRgb(0, 0, 128)))
    , timerRepaint_(new QTimer(this))
{
    sbEnergyOn_->setObjectName("sbEnergyOn");
    // Checkable, so every handler reads isChecked() as the recording state.
    sbEnergyOn_->setCheckable(true);
    for (int i = 0; i < 2; ++i)
        radioSwitch_->addButton(new QRadioButton(this), i);
    radioSwitch_->button(0)->setChecked(true);
    for (const char* item : {"10 000 Hz", "5 000 Hz", "2 500 Hz", "1 000 Hz", "500 Hz"})
        comboFreq_->addItem(item);
    // The position 0..5 is also the exponent of the gain passed to TimbreColumn::compute.
    trackBarTimbre_->setRange(0, 5);
    trackBarTimbre_->setValue(kDefaultGainPosition);
    // Each start() restarts the 500 ms delay, so a burst of relayouts ends in one full repaint.
    timerRepaint_->setSingleShot(true);
    timerRepaint_->setInterval(500);

    auto* controls = new QHBoxLayout;
    controls->addWidget(sbEnergyOn_);
    controls->addWidget(sbClearSpace_);
    controls->addWidget(radioSwitch_->button(0));
    controls->addWidget(radioSwitch_->button(1));
    controls->addWidget(labelFreq_);
    controls->addWidget(comboFreq_);
    controls->addWidget(labelSensitivity_);
    controls->addWidget(trackBarTimbre_);
    controls->addWidget(sbHelp_);
    body().addLayout(controls);
    body().addWidget(labelMessage_);
    body().addWidget(paintTimbre_, 1);

    connect(sbEnergyOn_, &QToolButton::clicked, this, &TFormTimbre::sbEnergyOnClick);
    connect(sbClearSpace_, &QPushButton::clicked, this, &TFormTimbre::sbClearSpaceClick);
    connect(sbHelp_, &QPushButton::clicked, this, &TFormTimbre::sbHelpClick);
    connect(radioSwitch_, &QButtonGroup::idClicked, this, &TFormTimbre::RadioSwitchClick);
    // activated fires only on a user choice, not on setCurrentIndex, so the indexes set in
    // FormCreate and prepareOptions never reach ComboFreqChange.
    connect(comboFreq_, &QComboBox::activated, this, &TFormTimbre::ComboFreqChange);
    // valueChanged also fires on a programmatic setValue, so prepareOptions and
    // resetAmplitudeTrackBar write the shared state too.
    connect(trackBarTimbre_, &QSlider::valueChanged, this, &TFormTimbre::TrackBarTimbreChange);
    connect(timerRepaint_, &QTimer::timeout, this, &TFormTimbre::TimerRepaintTimer);
}

void TFormTimbre::FormCreate()
{
    ToolWindow::FormCreate();
    sbEnergyOn_->setText(text3("Micro", "Mic", "Micro"));
    sbEnergyOn_->setToolTip(text3("Brancher le microphone", "Start to display the spectrum", "Empezar a mostrar el espectro"));
    sbClearSpace_->setText(text3("Tout effacer", "Erase all", "Borrar todo"));
    sbClearSpace_->setToolTip(text3("Effacer l'écran actif", "Goma", "Borrar pantalla activa"));
    sbHelp_->setText(languageText(kTextHelp));
    radioSwitch_->button(0)->setText(languageText(6));
    radioSwitch_->button(1)->setText(languageText(kTextPatient));
    labelFreq_->setText(text3("Aigus jusqu'à :", "Display up to: ", "Agudos hasta: "));
    labelSensitivity_->setText(text3("Sensibilité", "Sensitivity", "Sensibilidad"));
    trackBarTimbre_->setToolTip(text3("Ajuster les couleurs", "Adjust color scale", "Ajuste de colores"));
    // Index 3 is the 1000 Hz item.
    comboFreq_->setCurrentIndex(3);
    DisplayMessage(sbEnergyOn_->isChecked() ? 1 : 0);
}

void TFormTimbre::prepareOptions()
{
    // setCurrentIndex emits no activated signal, so the matching 500 Hz limit is written to the
    // shared state by hand on the next line.
    comboFreq_->setCurrentIndex(4);
    state().trackBars.timbreDisplayMaxHz = 500;
    // Restores the slider position saved in the shared state.
    trackBarTimbre_->setValue(state().trackBars.gainPosition);
    timerRepaint_->start();
}

void TFormTimbre::layoutControls()
{
    // Matches the backing image to the widget before the delayed full repaint.
    paintTimbre_->syncImageSize();
    timerRepaint_->start();
}

int TFormTimbre::side() const
{
    // Any id but 1, including -1 when no button is checked, maps to side 0.
    return radioSwitch_->checkedId() == 1 ? 1 : 0;
}

int TFormTimbre::displayMaxHz() const
{
    // currentIndex() is -1 for an empty combo; the clamp turns that into index 0 (10000 Hz).
    return kDisplayMax[std::clamp(comboFreq_->currentIndex(), 0, 4)];
}

void TFormTimbre::DrawTimbre()
{
    QImage& image = paintTimbre_->image();
    const int sensitivity = trackBarTimbre_->value();
    // The gain doubles with each slider step: sensitivity 0 gives 500, 2 gives 2000 and 5 gives
    // 16000.
    column_.compute(state().analysis(), side(), image.width(), image.height(), displayMaxHz(), sensitivity,
        500.0 * std::pow(2.0, sensitivity));
    // DrawGrid clears only the current half before the discs go on top, so the other side's last
    // column stays on screen.
    DrawGrid();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= TimbreColumn::kBins; ++i) {
        const TimbreDisc& d = column_.disc(i);
        // Skips discs smaller than a pixel and discs lying wholly above the top edge.
        if (d.radius < 1 || d.y + d.radius < 0)
            continue;
        p.setBrush(qColor(d.color));
        p.drawEllipse(QRect(d.x - d.radius, d.y - d.radius, 2 * d.radius, 2 * d.radius));
    }
    paintTimbre_->update();
}

void TFormTimbre::RedrawCanvas(int option)
{
    QImage& image = paintTimbre_->image();
    const int half = image.width() / 2;
    QPainter p(&image);
    // Option 1 clears both halves; any other value clears only the current side's half.
    if (option == 1 || side() == 0)
        p.fillRect(0, 0, half, image.height(), qColor(TimbreColumn::kTherapistBackground));
    if (option == 1 || side() == 1)
        p.fillRect(half, 0, image.width() - half, image.height(), qColor(TimbreColumn::kPatientBackground));
    paintTimbre_->update();
}

void TFormTimbre::DrawGrid()
{
    RedrawCanvas(0);
    QImage& image = paintTimbre_->image();
    const int height = image.height();
    const int maxHz = displayMaxHz();
    // Pixels per hertz.
    const double s = static_cast<double>(height) / maxHz;
    // Grid step by limit: 10000 gives 1000, 5000 and 2500 give 500, 1000 gives 200 and 500 gives
    // 100.
    const int step = maxHz <= 500 ? 100 : maxHz <= 2000 ? 200 : maxHz <= 5000 ? 500 : 1000;
    QPainter p(&image);
    QFont font = p.font();
    font.setPointSize(10);
    p.setFont(font);
    // With height 400 and 1000 Hz, s = 0.4, so the 200 Hz line lands at y = 400 - 80 = 320. Lines
    // at or above the top are skipped, so at 500 Hz only 100..400 Hz are drawn.
    for (int i = 1; i <= 10; ++i) {
        const int y = height - static_cast<int>(std::nearbyint(i * step * s));
        if (y <= 0)
            continue;
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawLine(0, y, image.width(), y);
        p.setPen(Qt::yellow);
        // The label sits 8 pixels above its line.
        p.drawText(0, y - 20 + 12, QString::fromStdString(fixedText(i * step, 4, 0)));
    }
    font.setPointSize(12);
    p.setFont(font);
    p.setPen(Qt::yellow);
    p.drawText(60, 10 + 14, languageText(kTextFrequency) + " (Hz)");
    paintTimbre_->update();
}

void TFormTimbre::DisplayMessage(int option)
{
    labelMessage_->setText(option == 0
            ? text3("Cliquer l'icône microphone pour démarrer", "Click the microphone to start",
                  "Pulse el icono micrófono para iniciar")
            : text3("Cliquer l'icône microphone pour arrêter", "Click again the microphone to stop",
                  "Pulse el icono micrófono de nuevo para detener"));
}

void TFormTimbre::sbEnergyOnClick()
{
    if (sbEnergyOn_->isChecked()) {
        // Selects the timbre mode in the shared analysis state before the recorder starts.
        state().analysis().toolMode = kModeTimbre;
        context().analysis.LiveAudioRecorderActivate();
        DrawGrid();
        DisplayMessage(1);
    } else {
        microphoneOff();
    }
}

void TFormTimbre::microphoneOff()
{
    // setChecked emits no clicked signal, so this does not re-enter sbEnergyOnClick. The recorder
    // is deactivated even when it was already off.
    sbEnergyOn_->setChecked(false);
    context().analysis.LiveAudioRecorderDeActivate();
    DisplayMessage(0);
}

void TFormTimbre::RadioSwitchClick()
{
    // Switching sides while recording stops the microphone, which must be started again for the
    // new side.
    if (sbEnergyOn_->isChecked())
        microphoneOff();
}

void TFormTimbre::ComboFreqChange()
{
    state().trackBars.timbreDisplayMaxHz = displayMaxHz();
    // Clears both halves, because columns drawn at the old scale no longer match the new grid.
    RedrawCanvas(1);
    DrawGrid();
}

void TFormTimbre::TrackBarTimbreChange()
{
    // Kept in the shared state, which prepareOptions reads back.
    state().trackBars.gainPosition = trackBarTimbre_->value();
}

void TFormTimbre::resetAmplitudeTrackBar()
{
    // Goes through valueChanged, so the shared gainPosition is reset as well.
    trackBarTimbre_->setValue(kDefaultGainPosition);
}

void TFormTimbre::sbClearSpaceClick()
{
    AnalysisState& analysis = state().analysis();
    // Zeroes indexes 1..511 of energy rows 1 and 2 and leaves index 0 unchanged. DrawGrid then
    // repaints only the current side's half.
    for (int i = 1; i <= 511; ++i) {
        analysis.energyTable[1][i] = 0;
        analysis.energyTable[2][i] = 0;
    }
    DrawGrid();
}

void TFormTimbre::TimerRepaintTimer()
{
    RedrawCanvas(1);
    DrawGrid();
}

void TFormTimbre::sbHelpClick()
{
    // Stops recording before the help page opens.
    microphoneOff();
    context().folders.openHelp("reeducation.htm");
}

void TFormTimbre::closeEvent(QCloseEvent* event)
{
    // Stops the recorder before the base class handles the close.
    microphoneOff();
    ToolWindow::closeEvent(event);
}

} // namespace tiravel
