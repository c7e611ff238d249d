/*
 * Runs the breath exercise. Pressing the microphone button starts a BreathTake of the target
 * length. A chronometer steps the chosen animation at the take's interval, and each analysed
 * buffer paints a spectrogram column between 2000 and 9000 Hz that sweeps rightwards as the take's
 * time advances. When a tick reports the take finished, a stop sound plays and stopTake ends it.
 * The take, sweepColumn_, sceneFile_ and animationBroken_ are shared by the timers and the
 * painting code, and a single-shot repaint timer, restarted by option changes and resizes, redraws
 * the grid and realigns the scene.
 */
#include "TFormSouffle.h"

#include "AnimationPanel.h"
#include "core/Colors.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "platform/SoundPlayer.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/WindowContext.h"
#include "therapy/Animations.h"
#include "therapy/TimbreColumn.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

constexpr QRgb kSpectrogramBlue = qRgb(0, 0, 0xD0);
constexpr BgrColor kSpectrogramBackground = bgrColor(0, 0, 0xD0);
// Radio ids run 0..kNoBreathAnimation, the last meaning none, and the constructor checks button 7,
// so this id must lie in that range.
constexpr int kDefaultAnimation = 7; // "Char à voile"
constexpr int kLowHz = 2000;
constexpr int kHighHz = 9000;
// Played from the mediatheque folder when a take reaches its target.
constexpr const char* kStopSound = "stop_kangourou.WAV";

// Text whose top-left corner is at (x, y), as the canvas writes it.
void textAt(QPainter& p, int x, int y, const QString& text)
{
    // drawText takes a baseline point, so adding the ascent puts the text's top at y.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

// The spectrogram's band limits at the left edge: 2000 Hz at the bottom, 9000 Hz at the top.
void drawBandLegend(QPainter& p, int height)
{
    p.setPen(Qt::gray);
    textAt(p, 10, height - 40, QString::number(kLowHz) + " Hz");
    textAt(p, 10, 30, QString::number(kHighHz) + " Hz");
}

} // namespace

TFormSouffle::TFormSouffle(const WindowContext& context)
    : ToolWindow(context, "FormSouffle", {"Rééducation du souffle", "Breath therapy", "Reeducacion del soplo"})
    , sbRecordOn_(new QToolButton(this))
    , sbUp_(new QPushButton(this))
    , sbDown_(new QPushButton(this))
    , sbAllRaz_(new QPushButton(this))
    , sbHelp_(new QPushButton(this))
    , sbDecompte_(new QPushButton(this))
    , editSeconds_(new QLineEdit(this))
    , labelTarget_(new QLabel(this))
    , labelConsigneTitle_(new QLabel(this))
    , labelConsigne_(new QLabel(this))
    , labelStart_(new QLabel(this))
    , groupPhonemes_(new QGroupBox(this))
    , radioPhonemes_(new QButtonGroup(this))
    , animateAvi_(new PaintBox(this, "AnimateAvi", kSceneColour))
    , paintSpectrum_(new PaintBox(this, "PaintSpectrum", kSpectrogramBlue))
    , chrono_(new QTimer(this))
    , timerRepaint_(new QTimer(this))
{
    sbRecordOn_->setObjectName("sbRecordOn");
    sbRecordOn_->setCheckable(true);
    sbUp_->setText("+");
    sbDown_->setText("-");
    editSeconds_->setObjectName("EditSeconds");
    editSeconds_->setMaximumWidth(60);
    sbDecompte_->setObjectName("sbDecompte");
    sbDecompte_->setText("0.0s");
    sbDecompte_->setFocusPolicy(Qt::NoFocus);
    QFont big = sbDecompte_->font();
    big.setPointSize(16);
    big.setBold(true);
    sbDecompte_->setFont(big);
    labelStart_->setObjectName("LabelStart");
    labelStart_->setStyleSheet("color: #C00000");
    auto* phonemes = new QVBoxLayout(groupPhonemes_);
    // One radio per animation plus a last one, kNoBreathAnimation, for none; each id equals the
    // radio's position.
    for (int i = 0; i <= kNoBreathAnimation; ++i) {
        auto* radio = new QRadioButton(groupPhonemes_);
        radioPhonemes_->addButton(radio, i);
        phonemes->addWidget(radio);
    }
    radioPhonemes_->button(kDefaultAnimation)->setChecked(true);
    // layoutControls switches this height between 304 and 364 with the window width.
    animateAvi_->setFixedHeight(304);
    timerRepaint_->setSingleShot(true);
    // Single shot: each start() restarts the 500 ms wait, so a run of resizes gives one redraw.
    timerRepaint_->setInterval(500);

    auto* controls = new QHBoxLayout;
    controls->addWidget(sbRecordOn_);
    controls->addWidget(labelTarget_);
    controls->addWidget(sbDown_);
    controls->addWidget(editSeconds_);
    controls->addWidget(sbUp_);
    controls->addWidget(sbDecompte_);
    controls->addStretch();
    controls->addWidget(sbAllRaz_);
    controls->addWidget(sbHelp_);
    body().addLayout(controls);
    auto* method = new QHBoxLayout;
    method->addWidget(labelConsigneTitle_);
    method->addWidget(labelConsigne_);
    method->addStretch();
    method->addWidget(labelStart_);
    body().addLayout(method);
    auto* scene = new QHBoxLayout;
    scene->addWidget(animateAvi_, 1);
    scene->addWidget(groupPhonemes_);
    body().addLayout(scene);
    body().addWidget(paintSpectrum_, 1);

    connect(sbRecordOn_, &QToolButton::clicked, this, &TFormSouffle::sbRecordOnClick);
    connect(sbUp_, &QPushButton::clicked, this, &TFormSouffle::sbUpClick);
    connect(sbDown_, &QPushButton::clicked, this, &TFormSouffle::sbDownClick);
    connect(sbAllRaz_, &QPushButton::clicked, this, &TFormSouffle::sbAllRazClick);
    connect(sbHelp_, &QPushButton::clicked, this, &TFormSouffle::sbHelpClick);
    // Read when the therapist has finished typing: a half-typed "15" is not clamped to 2.
    connect(editSeconds_, &QLineEdit::editingFinished, this, &TFormSouffle::EditSecondsChange);
    connect(radioPhonemes_, &QButtonGroup::idClicked, this, &TFormSouffle::RadioPhonemesClick);
    connect(chrono_, &QTimer::timeout, this, &TFormSouffle::ChronoTimer);
    connect(timerRepaint_, &QTimer::timeout, this, &TFormSouffle::TimerRepaintTimer);
}

void TFormSouffle::FormCreate()
{
    ToolWindow::FormCreate();
    sbRecordOn_->setText(text3("Micro", "Mic", "Micro"));
    sbRecordOn_->setToolTip(text3("Brancher le microphone", "Start the microphone", "Conectar el micrófono"));
    labelTarget_->setText(text3("Objectif", "Target", "Objetivo"));
    labelConsigneTitle_->setText(text3("Consigne", "Method", "Procedimiento"));
    labelStart_->setText(text3("Cliquer le microphone pour démarrer le chronomètre",
        "Click the microphone to start the stop watch",
        "Inicie la animación y el cronómetro pulsando el icono «Micrófono»"));
    sbAllRaz_->setText(text3("Effacer les paramètres", "Clear the settings", "Borrar los parámetros"));
    sbHelp_->setText(languageText(kTextHelp));
    groupPhonemes_->setTitle("Animation");
    groupPhonemes_->setToolTip(text3("Choix du phonème", "Choice of the phoneme", "Elección del fonema"));
    for (int i = 0; i <= kNoBreathAnimation; ++i)
        radioPhonemes_->button(i)->setText(text3(breathAnimationCaption(i)));
    UpdateSecondTarget();
}

int TFormSouffle::animation() const
{
    const int id = radioPhonemes_->checkedId();
    return id >= 0 ? id : kNoBreathAnimation;
}

void TFormSouffle::prepareOptions()
{
    // A running take keeps its countdown; only an idle one is reset.
    if (!take_.running())
        sbDecompte_->setText("0.0s");
    labelStart_->show();
    UpdateSecondTarget();
    timerRepaint_->start();
}

void TFormSouffle::layoutControls()
{
    animateAvi_->setFixedHeight(width() < kHdFormWidth ? 304 : 364);
    timerRepaint_->start();
}

void TFormSouffle::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // After the window is on screen: the first scene may ask the video check.
    QTimer::singleShot(0, this, &TFormSouffle::FormActivate);
}

void TFormSouffle::FormActivate()
{
    if (!take_.running())
        sbDecompte_->setText("0.0s");
    ShowFirstScene();
    DisplaySpectrumGrid();
}

void TFormSouffle::TimerRepaintTimer()
{
    paintSpectrum_->syncImageSize();
    // A new size may call for the other picture size; the same file is not
    // opened again, so a missing one is reported once. During a take the
    // new file is brought to the take's step, so it still ends on time.
    if (animationFile(animation(), width()) != sceneFile_) {
        ShowFirstScene();
        if (take_.running())
            stepAnimation(std::min(take_.frameCounter(), BreathTake::kFramesPerTake - 1));
    } else {
        drawAnimationFrame();
    }
    DisplaySpectrumGrid();
    if (take_.running())
        sweepColumn_ = take_.sweepColumnAt(context().clock.nowMs(), paintSpectrum_->image().width());
}

void TFormSouffle::UpdateSecondTarget()
{
    // Both the edit box and the instruction show take_'s target, so a clamped or stepped value
    // replaces whatever was typed.
    const QString target = QString::number(take_.target());
    editSeconds_->setText(target);
    labelConsigne_->setText(
        text3("Produire un [f,s,ch..] pendant ", "Produce a [f,s,ch..] during ", "Producir un sonido [f,s,ch..] durante ")
        + target + "s");
}

void TFormSouffle::sbUpClick()
{
    take_.targetUp();
    UpdateSecondTarget();
    // The grid draws one line per target second, so it is redrawn after any target change.
    DisplaySpectrumGrid();
}

void TFormSouffle::sbDownClick()
{
    take_.targetDown();
    UpdateSecondTarget();
    DisplaySpectrumGrid();
}

void TFormSouffle::EditSecondsChange()
{
    if (!take_.setTargetText(editSeconds_->text().toStdString())) {
        // Not a number: the target stays, and the box shows it again.
        editSeconds_->setText(QString::number(take_.target()));
        return;
    }
    UpdateSecondTarget();
    DisplaySpectrumGrid();
}

void TFormSouffle::RadioPhonemesClick()
{
    ShowFirstScene();
}

void TFormSouffle::ShowFirstScene()
{
    // The file depends on the window width as well as the animation, which is why
    // TimerRepaintTimer compares it after a resize.
    sceneFile_ = animationFile(animation(), width());
    const SceneState scene = showFirstScene(context(), sceneFile_, *animateAvi_, windowTitle().toStdString());
    // While broken, stepAnimation leaves the player alone until a later scene is shown.
    animationBroken_ = scene == SceneState::Broken;
}

void TFormSouffle::drawAnimationFrame()
{
    tiravel::drawAnimationFrame(*animateAvi_, context().mediaPlayer);
}

void TFormSouffle::stepAnimation(int steps)
{
    if (steps <= 0 || animationBroken_ || !context().mediaPlayer.isOpen())
        return;
    // Late chronometer events make up their steps at once; one picture is drawn.
    bool atEnd = false;
    for (int i = 0; i < steps && !atEnd; ++i) {
        if (!tiravel::stepAnimation(context(), atEnd)) {
            // Told once: the animation stays stopped for the rest of the take.
            animationBroken_ = true;
            break;
        }
    }
    drawAnimationFrame();
}

void TFormSouffle::sbRecordOnClick()
{
    if (!sbRecordOn_->isChecked()) {
        stopTake();
        return;
    }
    labelStart_->hide();
    ShowFirstScene();
    take_.start(context().clock.nowMs());
    sbDecompte_->setText("0.0s");
    // The image is sized before the column width is derived from it; the grid then wipes any
    // earlier take.
    paintSpectrum_->syncImageSize();
    sweepColumn_ = 0;
    columnWidth_ = take_.columnWidth(paintSpectrum_->image().width());
    DisplaySpectrumGrid();
    // The target cannot change under a running take: the steps are counted at its interval.
    for (QWidget* control : std::initializer_list<QWidget*> {sbUp_, sbDown_, editSeconds_})
        control->setEnabled(false);
    chrono_->setInterval(take_.intervalMs());
    // Without an animation the chronometer never starts, so no tick ends the take and it runs
    // until the button is released.
    if (animation() != kNoBreathAnimation)
        chrono_->start();
    // Set before the recorder is activated, so the mode is in place for the first buffer.
    state().analysis().toolMode = kModeSouffle;
    context().analysis.LiveAudioRecorderActivate();
}

void TFormSouffle::stopTake()
{
    chrono_->stop();
    take_.stop();
    // Unchecks the button itself, as the finishing tick and the clear button also end takes.
    sbRecordOn_->setChecked(false);
    labelStart_->show();
    for (QWidget* control : std::initializer_list<QWidget*> {sbUp_, sbDown_, editSeconds_})
        control->setEnabled(true);
    context().analysis.LiveAudioRecorderDeActivate();
}

void TFormSouffle::ChronoTimer()
{
    // Nothing moves while the video list is missing or no animation is chosen.
    if (state().referenceFiles.videoListMissing || animation() == kNoBreathAnimation)
        return;
    const BreathTake::Tick tick = take_.tick(context().clock.nowMs());
    // A tick with no due step and no finish changes nothing on screen.
    if (tick.steps == 0 && !tick.finished)
        return;
    stepAnimation(tick.steps);
    showElapsed();
    if (tick.finished) {
        context().soundPlayer.playAsync((context().folders.path("mediatheque") / kStopSound).string());
        stopTake();
    }
}

void TFormSouffle::showElapsed()
{
    // The display stops at the target, e.g. 3.0s for a 3 s target, even when a later tick measures
    // more.
    if (take_.elapsed() <= take_.target())
        sbDecompte_->setText(QString::fromStdString(fixedText(take_.elapsed(), 3, 1)) + "s");
}

void TFormSouffle::DrawSpectrumRealTime()
{
    const AnalysisState& analysis = state().analysis();
    QImage& image = paintSpectrum_->image();
    const int height = image.height();
    // The column runs from the sweep to where the take's time has reached;
    // outside a take it has its fixed width.
    const int x = sweepColumn_;
    // Inside a take the right edge is the pixel the clock has reached; outside a take it is
    // columnWidth_ wide, as fixed at the last start.
    const int right = take_.running() ? take_.sweepColumnAt(context().clock.nowMs(), image.width()) : x + columnWidth_;
    if (right <= x)
        return;
    // The gain doubles per slider step: position 2 gives 500 * 4 = 2000.
    const double gain = 500.0 * std::pow(2.0, state().trackBars.gainPosition);
    // Each bin spans sampleRate/1024 Hz: at 44100 Hz that is about 43.07 Hz, so drawing starts at
    // bin round(2000 / 43.07) = 46.
    const double hzPerBin = analysis.sampleRate / 1024.0;
    const int first = static_cast<int>(std::nearbyint(kLowHz / hzPerBin));
    QPainter p(&image);
    for (int i = first; i <= 511; ++i) {
        // The mean of the 20 magnitudes around the bin smooths the fricative's noise.
        double sum = 0;
        // Bins i-9..i+10, with indexes clamped to 1..512, so near bin 511 the upper neighbours
        // repeat bin 512.
        for (int k = i - 9; k <= i + 10; ++k)
            sum += analysis.energyTable[0][std::clamp(k, 1, 512)];
        const double mean = sum / 20;
        // 20 times the mean is the plain sum of the 20 values.
        const BgrColor c = TimbreColumn::heatColor(20 * mean, gain, kSpectrogramBackground);
        const int bottom = breathRow(i * hzPerBin, height);
        const int top = breathRow((i + 1) * hzPerBin, height);
        // Bins whose rows collapse to nothing or end at or above the top edge are skipped.
        if (bottom > top && bottom > 0)
            p.fillRect(x, top, right - x, bottom - top, QColor(redOf(c), greenOf(c), blueOf(c)));
    }
    // The next buffer starts where this column ended.
    sweepColumn_ = right;
    drawBandLegend(p, height);
    p.end();
    paintSpectrum_->update();
}

void TFormSouffle::DisplaySpectrumGrid()
{
    paintSpectrum_->syncImageSize();
    QImage& image = paintSpectrum_->image();
    const int width = image.width();
    const int height = image.height();
    const int target = take_.target();
    QPainter p(&image);
    // The whole image is wiped, so any columns painted so far are lost.
    p.fillRect(image.rect(), kSpectrogramBlue);
    for (int s = 0; s <= target; ++s) {
        // One line per second of target: width 600 and target 5 give lines at 0, 120, ... 600;
        // max(1, target) keeps a zero target from dividing by zero.
        const int x = static_cast<int>(std::nearbyint(static_cast<double>(s) * width / std::max(1, target)));
        p.setPen(Qt::gray);
        p.drawLine(x, 0, x, height);
        p.setPen(Qt::yellow);
        textAt(p, x, height - 12, QString::fromStdString(fixedText(s, 3, 0)));
    }
    drawBandLegend(p, height);
    p.end();
    paintSpectrum_->update();
}

void TFormSouffle::sbAllRazClick()
{
    labelStart_->show();
    if (sbRecordOn_->isChecked())
        stopTake();
    sbDecompte_->setText("0.0s");
    // The sweep restarts at the left edge of the cleared grid.
    sweepColumn_ = 0;
    DisplaySpectrumGrid();
}

void TFormSouffle::sbQuitClick()
{
    chrono_->stop();
    if (sbRecordOn_->isChecked())
        stopTake();
    // The player is closed here and again by FormClose, which close() reaches through closeEvent.
    context().mediaPlayer.close();
    close();
}

void TFormSouffle::sbHelpClick()
{
    context().folders.openHelp("reeducation.htm");
}

void TFormSouffle::FormClose()
{
    if (sbRecordOn_->isChecked())
        stopTake();
    // Leaving resets the choice to no animation, forgets the scene file and closes the player, so
    // the next opening starts from a fresh scene.
    radioPhonemes_->button(kNoBreathAnimation)->setChecked(true);
    sceneFile_.clear();
    context().mediaPlayer.close();
}

void TFormSouffle::closeEvent(QCloseEvent* event)
{
    FormClose();
    ToolWindow::closeEvent(event);
}

} // namespace tiravel
