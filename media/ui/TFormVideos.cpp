/*
 * Plays videos in three categories: normal larynges, video-radioscopies and laryngeal pathologies.
 * Each category has a button and a combo box, and both lead to chooseVideo. That function clears
 * the picture, lays out the memos, writes the commentary and starts RunVideo through playback_.
 * While a video runs, two timers drive playback_.tick: drawPicture copies each frame into
 * picture_, and showPicture scales picture_ into the panel. endPlayback is the only place that
 * re-enables the combos; it runs when tick reports Ended or WatchdogFired, and when the window is
 * hidden.
 */
#include "TFormVideos.h"

#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/ui/Navigator.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/VideoError.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <filesystem>

namespace tiravel {

namespace {

// The memos' standard width; the description is three times as wide when alone.
constexpr int kMemoWidth = 200;
// 40 ms between frame ticks gives 25 polls per second.
constexpr int kFrameIntervalMs = 40;
// Fills the panel around a letterboxed picture and is also the PaintBox background.
constexpr QRgb kPanelColour = qRgb(0x20, 0x20, 0x20);

// The category, comment and pathology texts are UTF-8 C strings, so they are decoded here rather
// than as Latin-1.
QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Where the playing video's sound track is written for the sound player; one
// file per running program.
std::string videoSoundPath()
{
    // The process id keeps two running programs apart; for pid 4242 the file is
    // tiravel4-video-sound-4242.wav in the temp folder.
    const QString name = QStringLiteral("tiravel4-video-sound-%1.wav").arg(QCoreApplication::applicationPid());
    return QDir::temp().filePath(name).toStdString();
}

} // namespace

TFormVideos::TFormVideos(const WindowContext& context)
    : ToolWindow(context, "FormVideos", {"Vidéos", "Videos", "Vídeos"})
    , playback_(context.mediaPlayer, context.soundPlayer, videoSoundPath())
    , panelVideo_(new PaintBox(this, "PanelVideo", kPanelColour))
    , labelSynthetic_(new QLabel(this))
    , timerFrame_(new QTimer(this))
    , timerWatchdog_(new QTimer(this))
{
    static constexpr std::array<const char*, 3> kButtonNames {"sbVideo1", "sbVideo2", "sbVideo3"};
    static constexpr std::array<const char*, 3> kComboNames {"ComboNormal", "ComboCine", "ComboPatho"};
    auto* choices = new QVBoxLayout;
    // Entry i is a button above its combo: 0 normal, 1 radioscopy, 2 pathology, matching the
    // connections at the end of the constructor.
    for (std::size_t i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(this);
        buttons_[i]->setObjectName(kButtonNames[i]);
        buttons_[i]->setAutoDefault(false);
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(kComboNames[i]);
        combos_[i]->setMinimumWidth(220);
        choices->addWidget(buttons_[i]);
        choices->addWidget(combos_[i]);
        choices->addSpacing(16);
    }
    choices->addStretch();

    static constexpr std::array<const char*, 5> kMemoNames {"MemoPatho", "MemoOrigine", "MemoConsequences",
        "MemoTreatment", "MemoAxis"};
    auto* memos = new QGridLayout;
    for (std::size_t i = 0; i < 5; ++i) {
        groups_[i] = new QGroupBox(this);
        memos_[i] = new QPlainTextEdit(groups_[i]);
        memos_[i]->setObjectName(kMemoNames[i]);
        memos_[i]->setReadOnly(true);
        // Slightly narrower than kMemoWidth, the minimum that arrangeMemos gives a group box, so
        // the memo fits inside the box and its 4-pixel margins.
        memos_[i]->setMinimumWidth(kMemoWidth - 20);
        auto* inGroup = new QVBoxLayout(groups_[i]);
        inGroup->setContentsMargins(4, 4, 4, 4);
        inGroup->addWidget(memos_[i]);
    }
    // Row 0 holds description, origin and consequences; row 1 holds treatment, and the axis memo
    // spans the last two columns.
    memos->addWidget(groups_[0], 0, 0);
    memos->addWidget(groups_[1], 0, 1);
    memos->addWidget(groups_[2], 0, 2);
    memos->addWidget(groups_[3], 1, 0);
    memos->addWidget(groups_[4], 1, 1, 1, 2);

    panelVideo_->setMinimumSize(320, 240);
    labelSynthetic_->setObjectName("LabelSynthetic");
    labelSynthetic_->setWordWrap(true);
    labelSynthetic_->setAlignment(Qt::AlignCenter);
    auto* picture = new QVBoxLayout;
    // With stretch 3 against 2, the video panel gets three fifths of the spare height and the
    // memos two fifths.
    picture->addWidget(panelVideo_, 3);
    picture->addWidget(labelSynthetic_);
    picture->addLayout(memos, 2);

    auto* columns = new QHBoxLayout;
    columns->addLayout(choices);
    columns->addLayout(picture, 1);
    body().addLayout(columns, 1);
    resize(960, 720);

    timerFrame_->setInterval(kFrameIntervalMs);
    timerWatchdog_->setInterval(static_cast<int>(VideoPlayback::kWatchdogMs));
    connect(timerFrame_, &QTimer::timeout, this, &TFormVideos::TimerFrameTimer);
    connect(timerWatchdog_, &QTimer::timeout, this, &TFormVideos::TimerWatchdogTimer);
    connect(buttons_[0], &QPushButton::clicked, this, &TFormVideos::sbVideo1Click);
    connect(buttons_[1], &QPushButton::clicked, this, &TFormVideos::sbVideo2Click);
    connect(buttons_[2], &QPushButton::clicked, this, &TFormVideos::sbVideo3Click);
    // activated fires only on a user's choice, not on setCurrentIndex, so the index resets in
    // FormCreate and FormActivate never start a video.
    connect(combos_[0], &QComboBox::activated, this, &TFormVideos::ComboNormalChange);
    connect(combos_[1], &QComboBox::activated, this, &TFormVideos::ComboCineChange);
    connect(combos_[2], &QComboBox::activated, this, &TFormVideos::ComboPathoChange);
}

void TFormVideos::FormCreate()
{
    ToolWindow::FormCreate();
    if (auto* close = findChild<QPushButton*>("sbClose"))
        close->setToolTip(text3("Revenir sur l'écran évaluation", "Back to Evaluation menu", "Volver a la evaluación"));
    buttons_[0]->setText(text3("Larynx Normaux", "Normal larynges", "Laringes normales"));
    buttons_[1]->setText(text3("Vidéo-radioscopies", "Video-radioscopies", "Videorradioscopias"));
    buttons_[2]->setText(text3("Pathologiques laryngées", "Laryngeal pathologies", "Patologías laríngeas"));
    for (const VideoCategory category : kVideoCategories) {
        QComboBox& list = combo(category);
        // Keeps the selection through relabelling; an empty combo reports -1, which becomes 0.
        const int chosen = std::max(0, list.currentIndex());
        list.clear();
        for (std::int32_t i = 0; i < videoCount(category); ++i)
            list.addItem(fromUtf8(videoItem(category, i).in(language())));
        list.setCurrentIndex(chosen);
    }
    groups_[1]->setTitle(text3("Origine", "Origin", "Origen"));
    groups_[2]->setTitle(text3("Conséquences", "Consequences", "Consecuencias"));
    groups_[3]->setTitle(text3("Traitement", "Treatment", "Tratamiento"));
    groups_[4]->setTitle(text3("Axe thérapeutique", "Therapy axis", "Eje terapéutico"));
    labelSynthetic_->setText(text3("Illustrations schématiques de synthèse dessinées par le programme, "
                                   "et non des examens : remplacez-les par vos vidéos sous les mêmes noms.",
        "Synthetic schematic illustrations drawn by the program, not examinations: replace them with your own "
        "videos under the same names.",
        "Ilustraciones esquemáticas sintéticas dibujadas por el programa, no exámenes: sustitúyalas por sus "
        "vídeos con los mismos nombres."));
    // Starts in the non-pathology layout: only the description box is shown, at double width.
    arrangeMemos(VideoCategory::Normal);
}

void TFormVideos::prepareOptions()
{
    FormActivate();
}

void TFormVideos::FormActivate()
{
    // Each opening returns all three lists to their first video.
    for (QComboBox* list : combos_)
        list->setCurrentIndex(0);
}

void TFormVideos::sbVideo1Click()
{
    // A button plays whatever its combo currently shows.
    ComboNormalChange();
}

void TFormVideos::sbVideo2Click()
{
    ComboCineChange();
}

void TFormVideos::sbVideo3Click()
{
    ComboPathoChange();
}

void TFormVideos::ComboNormalChange()
{
    chooseVideo(VideoCategory::Normal);
}

void TFormVideos::ComboCineChange()
{
    chooseVideo(VideoCategory::Radioscopy);
}

void TFormVideos::ComboPathoChange()
{
    chooseVideo(VideoCategory::Pathology);
}

// A choice while a video plays changes nothing: the playing video keeps its commentary.
void TFormVideos::chooseVideo(VideoCategory category)
{
    // If enterVideoFolder returns false, the choice is dropped before anything on screen changes.
    if (playback_.busy() || !context().folders.enterVideoFolder())
        return;
    const std::int32_t index = std::max(0, combo(category).currentIndex());
    // The old frame is cleared first, so a missing file leaves only the panel colour and not the
    // previous video.
    picture_ = QImage();
    showPicture();
    arrangeMemos(category);
    const std::string file = videoFileName(category, index);
    const std::filesystem::path path = context().folders.path("video") / file;
    std::error_code ignored;
    const bool found = std::filesystem::is_regular_file(path, ignored);
    // The commentary is written before playback starts; for a pathology it appears only when the
    // file exists.
    showCommentary(category, index, found);
    if (found)
        RunVideo(path.string());
    else
        MemoPatho().appendPlainText(QString::fromStdString(videoNotFoundLine(category, language(), file)));
}

void TFormVideos::arrangeMemos(VideoCategory category)
{
    const bool pathology = category == VideoCategory::Pathology;
    // The loop starts at 1 because the description box, groups_[0], stays visible in every
    // category.
    for (std::size_t i = 1; i < 5; ++i)
        groups_[i]->setVisible(pathology);
    for (QPlainTextEdit* memo : memos_)
        memo->clear();
    groups_[0]->setTitle(pathology ? text3("Pathologie", "Pathology", "Patología") : QString());
    // Alone (the other groups hidden), the description takes the whole row.
    groups_[0]->setMinimumWidth(pathology ? kMemoWidth : 2 * kMemoWidth);
}

void TFormVideos::showCommentary(VideoCategory category, std::int32_t index, bool pathologyFileFound)
{
    if (category != VideoCategory::Pathology) {
        const VideoCommentLines& comment = videoCommentLines(category, index);
        // Only comment.count lines are used, each appended in the current language.
        for (std::int32_t i = 0; i < comment.count; ++i)
            MemoPatho().appendPlainText(fromUtf8(comment.lines[static_cast<std::size_t>(i)].in(language())));
        return;
    }
    // A pathology without a file shows nothing here; chooseVideo then appends the not-found line.
    if (!pathologyFileFound)
        return;
    const PathologyNotes& notes = pathologyNotes(index);
    const std::array<const TriText*, 5> texts {&notes.description, &notes.origin, &notes.consequences, &notes.treatment,
        &notes.axis};
    for (std::size_t i = 0; i < 5; ++i)
        memos_[i]->setPlainText(fromUtf8(texts[i]->in(language())));
}

void TFormVideos::RunVideo(const std::string& path)
{
    if (playback_.busy())
        return;
    const VideoPlayback::Start start = playback_.run(path, context().clock.nowMs());
    // Lists and timers are switched even when the start fails: the combos stay disabled until tick
    // reports Ended or WatchdogFired, or the window hides.
    setListsEnabled(false);
    timerWatchdog_->start();
    timerFrame_->start();
    if (start == VideoPlayback::Start::Failed) {
        showVideoError(context().errors, language());
        return;
    }
    drawPicture();
    // The check dialog is opened modally while the first video plays.
    if (state().referenceFiles.videoListMissing) {
        state().videoCheckQuestion = VideoCheckQuestion::Video;
        context().navigator.showModal(WindowId::VideoOK, Preparation::Options);
    }
}

void TFormVideos::TimerFrameTimer()
{
    switch (playback_.tick(context().clock.nowMs())) {
    case VideoPlayback::Event::None:
        // Frames are drawn only while playing, so a paused or stopped player leaves the last
        // picture in place.
        if (playback_.playing())
            drawPicture();
        break;
    case VideoPlayback::Event::Ended: MediaPlayerVideoNotify(); break;
    case VideoPlayback::Event::WatchdogFired: endPlayback(); break;
    }
}

void TFormVideos::TimerWatchdogTimer()
{
    // Runs the same tick as the frame timer, so a watchdog expiry or the end of a video is handled
    // whichever timer fires first, and endPlayback stops both.
    TimerFrameTimer();
}

// The player has already stopped and been closed; its last picture stays in the panel.
void TFormVideos::MediaPlayerVideoNotify()
{
    endPlayback();
}

void TFormVideos::endPlayback()
{
    playback_.stop();
    timerFrame_->stop();
    timerWatchdog_->stop();
    setListsEnabled(true);
}

void TFormVideos::setListsEnabled(bool enabled)
{
    for (QComboBox* list : combos_)
        list->setEnabled(enabled);
}

void TFormVideos::hideEvent(QHideEvent* event)
{
    // Hiding the window stops playback, so no video keeps running behind a closed window.
    endPlayback();
    ToolWindow::hideEvent(event);
}

// Keeps the player's picture, so that the panel still shows it after the
// player is closed and when the window is resized.
void TFormVideos::drawPicture()
{
    const MediaPlayer& player = context().mediaPlayer;
    const VideoFrame& frame = player.frame();
    if (player.isOpen() && frame.width > 0 && frame.height > 0
        && frame.pixels.size() >= static_cast<std::size_t>(frame.width) * frame.height) {
        // The image is reallocated only when the frame size changes; same-size frames are copied
        // into it in place.
        if (picture_.width() != frame.width || picture_.height() != frame.height)
            picture_ = QImage(frame.width, frame.height, QImage::Format_RGB32);
        // The decoded pixels are 0xFFRRGGBB, the layout of a 32-bit RGB image.
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(picture_.scanLine(y), &frame.pixels[static_cast<std::size_t>(y) * frame.width],
                static_cast<std::size_t>(frame.width) * 4);
    }
    showPicture();
}

void TFormVideos::showPicture()
{
    PaintBox& panel = *panelVideo_;
    panel.syncImageSize();
    QImage& image = panel.image();
    // The whole panel image is refilled each time, which erases the bars left by a previous
    // picture of a different shape.
    image.fill(kPanelColour);
    if (!picture_.isNull()) {
        // Scales while keeping the aspect ratio: 320×240 into an 800×400 panel gives 533×400,
        // drawn at x = (800−533)/2 = 133, y = 0.
        const QSize size = picture_.size().scaled(image.size(), Qt::KeepAspectRatio);
        const QRect target((image.width() - size.width()) / 2, (image.height() - size.height()) / 2, size.width(),
            size.height());
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_);
    }
    panel.update();
}

void TFormVideos::layoutControls()
{
    // A resize redraws the kept picture_ at the new panel size without waiting for the next frame.
    showPicture();
}

} // namespace tiravel
