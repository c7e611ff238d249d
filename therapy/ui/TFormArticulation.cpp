/*
 * Tool window of the articulation exercise. It shows the microphone take as an oscilloscope trace
 * over a kept model take, and it advances an animation as a reward when the info panel is clicked.
 * scope_ holds the trace window, zoom, amplitude and model. Each button changes scope_ and then
 * redraws through DrawSoundRealTime, which reads the sound buffer in the shared analysis state.
 * Rewards run on rewardTimer_ and step the MediaPlayer that ShowFirstScene opened. FormClose stops
 * both timers, turns the microphone off and closes the player.
 */
#include "TFormArticulation.h"

#include "AnimationPanel.h"
#include "core/NumberFormat.h"
#include "platform/MediaPlayer.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/WindowContext.h"
#include "therapy/Animations.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

// This slider position is used at start-up and by resetAmplitudeTrackBar, and the constructor
// hands it to the scope directly.
constexpr int kDefaultAmplitude = 2;

// One segment of a trace, in the plot's columns and rows.
struct Segment {
    int x1, y1, x2, y2;
};

} // namespace

TFormArticulation::TFormArticulation(const WindowContext& context)
    : ToolWindow(context, "FormArticulation",
          {"Rééducation de l'articulation", "Articulation therapy", "Reeducación de la articulación"})
    , sbRecordOn_(new QToolButton(this))
    , sbTimeOut_(new QPushButton(this))
    , sbTimeIn_(new QPushButton(this))
    , sbTimeStart_(new QPushButton(this))
    , sbLeft_(new QPushButton(this))
    , sbRight_(new QPushButton(this))
    , sbClearSpace_(new QPushButton(this))
    , sbHelp_(new QPushButton(this))
    , memoInfo_(new QLabel(this))
    , radioSwitch_(new QButtonGroup(this))
    , groupPhonemes_(new QGroupBox(this))
    , radioPhonemes_(new QButtonGroup(this))
    , trackBarAmpl_(new QSlider(Qt::Horizontal, this))
    , draw2d_(new PaintBox(this, "Draw2d", kPlotColour))
    , animateAvi_(new PaintBox(this, "AnimateAvi", kSceneColour))
    , timer1_(new QTimer(this))
    , rewardTimer_(new QTimer(this))
{
    sbRecordOn_->setObjectName("sbRecordOn");
    sbRecordOn_->setCheckable(true);
    sbTimeStart_->setText("|<");
    sbLeft_->setText("<");
    sbRight_->setText(">");
    for (QPushButton* button : {sbTimeOut_, sbTimeIn_, sbTimeStart_, sbLeft_, sbRight_, sbClearSpace_, sbHelp_})
        button->setFocusPolicy(Qt::NoFocus); // the arrow keys move the window
    for (QPushButton* button : {sbTimeStart_, sbLeft_, sbRight_})
        button->setMaximumWidth(36);
    // Button id 1 is the patient; speakerColour and otherColour swap their two colours on it.
    for (int i = 0; i < 2; ++i)
        radioSwitch_->addButton(new QRadioButton(this), i);
    radioSwitch_->button(0)->setChecked(true);
    auto* phonemes = new QVBoxLayout(groupPhonemes_);
    // There is one radio per animation plus a last id, kNoArticulationAnimation, that stands for
    // none. The ids are the numbers animation() returns.
    for (int i = 0; i <= kNoArticulationAnimation; ++i) {
        auto* radio = new QRadioButton(groupPhonemes_);
        radioPhonemes_->addButton(radio, i);
        phonemes->addWidget(radio);
    }
    radioPhonemes_->button(0)->setChecked(true);
    memoInfo_->setObjectName("MemoInfo");
    memoInfo_->setWordWrap(true);
    memoInfo_->setAlignment(Qt::AlignCenter);
    memoInfo_->setFrameShape(QFrame::Box);
    memoInfo_->setCursor(Qt::PointingHandCursor);
    memoInfo_->installEventFilter(this);
    QFont memoFont = memoInfo_->font();
    memoFont.setPointSize(14);
    memoFont.setBold(true);
    memoInfo_->setFont(memoFont);
    trackBarAmpl_->setObjectName("TrackBarAmpl");
    // The amplitude runs from 1 to 5; in keyPressEvent, Up lowers it and Down raises it.
    trackBarAmpl_->setRange(1, 5);
    trackBarAmpl_->setValue(kDefaultAmplitude);
    trackBarAmpl_->setFocusPolicy(Qt::NoFocus);
    trackBarAmpl_->setMinimumWidth(80);
    animateAvi_->setFixedHeight(152);
    // This timer blinks the info text every 600 ms while an animation is chosen.
    timer1_->setInterval(600);
    rewardTimer_->setInterval(kRewardStepMs);

    // Two rows, so that the window fits 800 pixels in every language.
    auto* controls = new QHBoxLayout;
    controls->addWidget(sbRecordOn_);
    controls->addWidget(radioSwitch_->button(0));
    controls->addWidget(radioSwitch_->button(1));
    controls->addStretch();
    controls->addWidget(sbClearSpace_);
    controls->addWidget(sbHelp_);
    body().addLayout(controls);
    auto* scale = new QHBoxLayout;
    scale->addWidget(sbTimeOut_);
    scale->addWidget(sbTimeIn_);
    scale->addWidget(sbTimeStart_);
    scale->addWidget(sbLeft_);
    scale->addWidget(sbRight_);
    scale->addWidget(trackBarAmpl_, 1);
    body().addLayout(scale);
    body().addWidget(draw2d_, 1);
    auto* reward = new QHBoxLayout;
    reward->addWidget(animateAvi_, 2);
    reward->addWidget(memoInfo_, 1);
    reward->addWidget(groupPhonemes_);
    body().addLayout(reward);

    connect(sbRecordOn_, &QToolButton::clicked, this, &TFormArticulation::sbRecordOnClick);
    connect(radioSwitch_, &QButtonGroup::idClicked, this, &TFormArticulation::RadioSwitchClick);
    connect(radioPhonemes_, &QButtonGroup::idClicked, this, &TFormArticulation::RadioPhonemesClick);
    connect(sbTimeOut_, &QPushButton::clicked, this, &TFormArticulation::SBTimeOutClick);
    connect(sbTimeIn_, &QPushButton::clicked, this, &TFormArticulation::SBtimeInClick);
    connect(sbTimeStart_, &QPushButton::clicked, this, &TFormArticulation::sbTimeStartClick);
    connect(sbLeft_, &QPushButton::clicked, this, &TFormArticulation::sbLeftClick);
    connect(sbRight_, &QPushButton::clicked, this, &TFormArticulation::sbRightClick);
    connect(trackBarAmpl_, &QSlider::valueChanged, this, &TFormArticulation::TrackBarAmplChange);
    connect(sbClearSpace_, &QPushButton::clicked, this, &TFormArticulation::sbClearSpaceClick);
    connect(sbHelp_, &QPushButton::clicked, this, &TFormArticulation::sbHelpClick);
    connect(timer1_, &QTimer::timeout, this, &TFormArticulation::Timer1Timer);
    connect(rewardTimer_, &QTimer::timeout, this, &TFormArticulation::RewardTimer);
    // A click in the plot clears the whole image and redraws it.
    connect(draw2d_, &PaintBox::mouseDown, this, [this](int, int) { DrawSoundRealTime(1); });
    // The setValue above ran before valueChanged was connected, so TrackBarAmplChange did not pass
    // this value to the scope.
    scope_.setAmplitudePosition(kDefaultAmplitude);
}

void TFormArticulation::FormCreate()
{
    ToolWindow::FormCreate();
    sbRecordOn_->setText(text3("Micro", "Mic", "Micro"));
    sbRecordOn_->setToolTip(text3("Brancher le microphone", "Start the microphone", "Conectar el micrófono"));
    radioSwitch_->button(0)->setText(languageText(6));
    radioSwitch_->button(1)->setText(languageText(kTextPatient));
    sbTimeOut_->setText(text3("Dilater l'échelle", "Zoom in", "Dilatar la escala"));
    sbTimeIn_->setText(text3("Contracter l'échelle", "Zoom out", "Contraer la escala"));
    sbTimeStart_->setToolTip(text3("Début du son", "Start of the sound", "Inicio del sonido"));
    sbClearSpace_->setText(text3("Tout effacer", "Erase all", "Borrar todo"));
    sbHelp_->setText(languageText(kTextHelp));
    trackBarAmpl_->setToolTip(text3("Amplitude", "Amplitude", "Amplitud"));
    groupPhonemes_->setTitle("Animation");
    // The loop is inclusive, so it also labels the none entry.
    for (int i = 0; i <= kNoArticulationAnimation; ++i)
        radioPhonemes_->button(i)->setText(text3(articulationAnimationCaption(i)));
    memoInfo_->setText(text3("Cliquer ici lorsque le\npatient produit le\nphonème demandé",
        "Click here to increment the animation when the child pronounces correctly",
        "Haga clic aquí cuando el paciente haya producido el fonema que se le pidió"));
}

int TFormArticulation::animation() const
{
    const int id = radioPhonemes_->checkedId();
    // checkedId is -1 when no button is checked, and that counts as no animation.
    return id >= 0 ? id : kNoArticulationAnimation;
}

QRgb TFormArticulation::speakerColour() const
{
    return radioSwitch_->checkedId() == 1 ? kPatientColour : kTherapistColour;
}

QRgb TFormArticulation::otherColour() const
{
    return radioSwitch_->checkedId() == 1 ? kTherapistColour : kPatientColour;
}

void TFormArticulation::prepareOptions()
{
    // When the stored value differs, setValue emits valueChanged, and TrackBarAmplChange then
    // updates the scope and redraws.
    trackBarAmpl_->setValue(state().trackBars.amplitudePosition);
}

void TFormArticulation::layoutControls()
{
    // The panel is 152 pixels high below kHdFormWidth and 218 pixels from it up. animationFile
    // also takes the width, so a resize that picks another file reopens the scene, while otherwise
    // only the current frame is redrawn at the new size.
    animateAvi_->setFixedHeight(width() < kHdFormWidth ? 152 : 218);
    draw2d_->syncImageSize();
    if (animationFile(animation() == kNoArticulationAnimation ? -1 : animation(), width()) != sceneFile_)
        ShowFirstScene();
    else
        drawAnimationFrame(*animateAvi_, context().mediaPlayer);
    DrawSoundRealTime(1);
}

void TFormArticulation::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Once the window is on screen: the first scene may ask the video check.
    QTimer::singleShot(0, this, &TFormArticulation::FormActivate);
}

void TFormArticulation::FormActivate()
{
    ShowFirstScene();
    DrawSoundRealTime(1);
    // The prompt is painted straight into the plot image after the full redraw, so the next full
    // redraw erases it.
    QPainter p(&draw2d_->image());
    p.setPen(kTherapistColour);
    p.drawText(QPoint(100, 100 + p.fontMetrics().ascent()),
        text3("Cliquer l'icône microphone pour démarrer", "Click the microphone to start",
            "Pulse el icono micrófono para iniciar"));
    p.end();
    draw2d_->update();
}

void TFormArticulation::ShowFirstScene()
{
    const int chosen = animation();
    const bool none = chosen == kNoArticulationAnimation;
    // The info panel only takes clicks while it is enabled, which eventFilter checks.
    memoInfo_->setEnabled(!none);
    if (none)
        timer1_->stop();
    else
        timer1_->start();
    // sceneFile_ records the open file, and layoutControls compares against it after a resize.
    sceneFile_ = none ? std::string() : animationFile(chosen, width());
    // Only Broken blocks later reward steps. Empty and Missing leave the player closed, and
    // MemoInfoClick checks that through isOpen.
    animationBroken_
        = showFirstScene(context(), sceneFile_, *animateAvi_, windowTitle().toStdString()) == SceneState::Broken;
}

void TFormArticulation::RadioPhonemesClick()
{
    // Pending steps belong to the old animation, so they are dropped before the new one opens.
    stopReward();
    ShowFirstScene();
}

void TFormArticulation::sbRecordOnClick()
{
    // Unchecking the checkable button turns the microphone off.
    if (!sbRecordOn_->isChecked()) {
        microphoneOff();
        return;
    }
    // A new take resets the trace window, the success count and any reward still running.
    scope_.startTake();
    successCount_ = 0;
    stopReward();
    // A take after a pause draws again: the dispatcher skips paused buffers.
    state().analysis().articulationPaused = false;
    // The mode is set before the recorder is activated, and FormClose sets it back to 0.
    state().analysis().toolMode = kModeArticulation;
    context().analysis.LiveAudioRecorderActivate();
    // The animation is reopened, so each take starts from its first picture.
    ShowFirstScene();
    DrawSoundRealTime(1);
}

void TFormArticulation::microphoneOff()
{
    sbRecordOn_->setChecked(false);
    state().analysis().articulationPaused = true;
    context().analysis.LiveAudioRecorderDeActivate();
}

void TFormArticulation::FindNiceOffset()
{
    scope_.findNiceOffset(state().analysis().soundBuffer);
}

void TFormArticulation::DrawSoundRealTime(int option)
{
    draw2d_->syncImageSize();
    QImage& image = draw2d_->image();
    const ScopeFrame f = ScopeFrame::of(image.width(), image.height());
    QPainter p(&image);
    // Option 1 clears the whole image; any other value clears only the inside of the frame, and
    // the border and labels are painted again over it.
    if (option == 1)
        p.fillRect(image.rect(), kPlotColour);
    else
        p.fillRect(QRect(QPoint(f.left, f.top), QPoint(f.right, f.bottom)), kPlotColour);
    p.setPen(Qt::black);
    p.drawRect(QRect(QPoint(f.left - 1, f.top - 1), QPoint(f.right + 1, f.bottom + 1)));
    drawFrameLabels(p, f);

    scope_.repairEmptyWindow();
    const AnalysisState& analysis = state().analysis();
    const SoundArray& sound = analysis.soundBuffer;
    const int start = scope_.windowStart();
    // dx is pixels per sample. For example, a 600-pixel frame with a 1200-sample window gives 0.5,
    // so sample k lands at left + round(k·0.5).
    const double dx = static_cast<double>(f.right - f.left) / scope_.windowLength();
    auto column = [&](int k) { return f.left + static_cast<int>(std::nearbyint(k * dx)); };

    // The live take from the trigger, in the speaker's colour.
    p.setPen(QPen(QColor(speakerColour()), 2));
    int lastColumn = f.left;
    // The trace stops 5 samples before the recorded length, which is capped at kMaxSoundSamples,
    // or earlier at the frame's right edge.
    const int soundEnd = std::min(analysis.soundLength, kMaxSoundSamples) - 5;
    for (int k = start; k < soundEnd && column(k + 1 - start) < f.right; ++k) {
        const int x1 = column(k - start);
        const int x2 = column(k + 1 - start);
        // Segments that start on the frame's left border column are not drawn.
        if (x1 > f.left)
            p.drawLine(x1, scope_.rowOf(sound[k], f), x2, scope_.rowOf(sound[k + 1], f));
        lastColumn = x2;
    }
    const int middle = (f.top + f.bottom) / 2;
    // A flat line runs at mid-height from the last drawn column to the right edge; with no samples
    // it spans the whole frame.
    p.drawLine(lastColumn, middle, f.right, middle);

    // The model: the take kept at the last speaker switch, 50 pixels higher.
    p.setPen(QPen(QColor(otherColour()), 2));
    const SoundArray& model = scope_.model();
    // The model is drawn only as far as the current take's length allows, and never beyond
    // kModelSamples - 1.
    const int modelEnd = std::min(ArticulationScope::kModelSamples, analysis.soundLength) - 2;
    auto modelRow = [&](double s) {
        // The clamp keeps the raised model inside the frame's rows.
        return std::clamp(scope_.rowOf(s, f) - ArticulationScope::kModelRaise, f.top, f.bottom);
    };
    // The model's columns do not use windowStart, so moving the window scrolls only the live take.
    for (int k = 1; k <= modelEnd && column(k + 1) < f.right; ++k)
        p.drawLine(column(k), modelRow(model[k]), column(k + 1), modelRow(model[k + 1]));
    p.end();
    draw2d_->update();
}

void TFormArticulation::drawFrameLabels(QPainter& p, const ScopeFrame& f) const
{
    // The window's length in ms under the plot, the amplitude range at its top left.
    const double ms = scope_.windowLength() * 1000.0 / std::max(1, state().analysis().sampleRate);
    p.setPen(Qt::black);
    p.drawText(QPoint(f.right - 80, f.bottom + 20), QString::fromStdString(fixedText(ms, 5, 1)) + " ms");
    p.drawText(QPoint(f.left, f.top - 6),
        QString::fromStdString(fixedText(scope_.lower(), 1, 2) + " .. " + fixedText(scope_.upper(), 1, 2)) + " mV");
}

void TFormArticulation::RadioSwitchClick()
{
    // Switching speaker keeps the current take as the model, which is then drawn in the other
    // speaker's colour.
    scope_.keepModel(state().analysis().soundBuffer);
    DrawSoundRealTime(0);
}

void TFormArticulation::SBTimeOutClick()
{
    scope_.zoomIn();
    DrawSoundRealTime(0);
}

void TFormArticulation::SBtimeInClick()
{
    scope_.zoomOut();
    DrawSoundRealTime(0);
}

void TFormArticulation::sbTimeStartClick()
{
    scope_.moveToStart();
    DrawSoundRealTime(0);
}

void TFormArticulation::sbRightClick()
{
    scope_.moveBy(ArticulationScope::kMove);
    DrawSoundRealTime(0);
}

void TFormArticulation::sbLeftClick()
{
    scope_.moveBy(-ArticulationScope::kMove);
    DrawSoundRealTime(0);
}

void TFormArticulation::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right: sbRightClick(); break;
    case Qt::Key_Left: sbLeftClick(); break;
    // These keys move the slider, and its valueChanged signal redraws. At 1 or 5 setValue clamps,
    // so nothing changes.
    case Qt::Key_Up: trackBarAmpl_->setValue(trackBarAmpl_->value() - 1); break;
    case Qt::Key_Down: trackBarAmpl_->setValue(trackBarAmpl_->value() + 1); break;
    default: ToolWindow::keyPressEvent(event); break;
    }
}

bool TFormArticulation::eventFilter(QObject* watched, QEvent* event)
{
    // The click is consumed here, and it reaches MemoInfoClick only while the panel is enabled.
    if (watched == memoInfo_ && event->type() == QEvent::MouseButtonPress && memoInfo_->isEnabled()) {
        MemoInfoClick();
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void TFormArticulation::TrackBarAmplChange()
{
    // The value is stored in the shared track bar state, which prepareOptions reads back.
    state().trackBars.amplitudePosition = trackBarAmpl_->value();
    scope_.setAmplitudePosition(trackBarAmpl_->value());
    DrawSoundRealTime(0);
}

void TFormArticulation::resetAmplitudeTrackBar()
{
    trackBarAmpl_->setValue(kDefaultAmplitude);
}

void TFormArticulation::MemoInfoClick()
{
    // No success counts while the video check is pending or when no animation is chosen.
    if (state().referenceFiles.videoListMissing || animation() == kNoArticulationAnimation)
        return;
    // The success is counted even when the animation cannot play.
    ++successCount_;
    if (animationBroken_ || !context().mediaPlayer.isOpen())
        return;
    // The steps run from the timer, 40 ms apart, so the oscilloscope and the
    // buttons stay live; a click during the steps adds its own.
    rewardSteps_ += stepsPerSuccess(animation());
    if (!rewardTimer_->isActive())
        rewardTimer_->start();
}

void TFormArticulation::RewardTimer()
{
    // A tick with no steps left, or after a failure, only stops the timer.
    if (rewardSteps_ <= 0 || animationBroken_) {
        stopReward();
        return;
    }
    --rewardSteps_;
    bool atEnd = false;
    // On failure the frame is still redrawn from whatever the player now holds.
    if (!stepAnimation(context(), atEnd)) {
        animationBroken_ = true;
        stopReward();
    }
    drawAnimationFrame(*animateAvi_, context().mediaPlayer);
    // This stops the timer on the tick of the last step rather than one tick later.
    if (rewardSteps_ == 0)
        stopReward();
}

void TFormArticulation::stopReward()
{
    rewardSteps_ = 0;
    rewardTimer_->stop();
}

void TFormArticulation::Timer1Timer()
{
    // Each tick switches the text between two colours.
    blinkRed_ = !blinkRed_;
    memoInfo_->setStyleSheet(blinkRed_ ? "color: #FF0000" : "color: #808000");
}

void TFormArticulation::sbClearSpaceClick()
{
    SoundArray& sound = state().analysis().soundBuffer;
    // Every sample from index 1 on is zeroed, and element 0 is left as it is.
    std::fill(sound.begin() + 1, sound.end(), 0.0);
    scope_.clearModel();
    DrawSoundRealTime(1);
}

void TFormArticulation::sbHelpClick()
{
    context().folders.openHelp("reeducation.htm");
    // The animation restarts from its first picture once the help is opened.
    ShowFirstScene();
}

void TFormArticulation::FormClose()
{
    stopReward();
    timer1_->stop();
    state().analysis().toolMode = 0;
    microphoneOff();
    // Leaving none checked makes the next opening start without an animation until one is chosen.
    radioPhonemes_->button(kNoArticulationAnimation)->setChecked(true);
    sceneFile_.clear();
    context().mediaPlayer.close();
}

void TFormArticulation::sbOkClick()
{
    // The spectrum screen's amplitude scale (shared with the timbre
    // column's sensitivity) follows the one chosen here.
    state().trackBars.gainPosition = std::clamp(trackBarAmpl_->value(), 0, 5);
    close();
}

void TFormArticulation::closeEvent(QCloseEvent* event)
{
    // Any close that sends a close event runs FormClose, which releases the microphone and the
    // player.
    FormClose();
    ToolWindow::closeEvent(event);
}

} // namespace tiravel
