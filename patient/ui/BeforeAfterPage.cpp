/*
 * Shows a before/after comparison of two /a/ recordings: the five indicator values of each as
 * paired bars on a logarithmic height scale, along with their file names and spectrograms. The
 * owner wires the two choose buttons through setChooseActions and passes each analysed recording
 * to showRecording. showRecording stores the recording in before_ or after_, fills its label and
 * spectrogram image, and repaints Bars. When it paints, Bars reads both recordings and the page's
 * language straight from the page. Two check boxes show or hide the indicator icons and the
 * spectrograms, and recordingSpectrogram turns an analysis state's energy table into such an
 * image.
 */
#include "BeforeAfterPage.h"

#include "analysis/AnalysisState.h"
#include "core/NumberFormat.h"
#include "evaluation/spectrum/SpectrumColors.h"
#include "patient/SelfAssessment.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>

namespace tiravel {

namespace {

// The number of bar pairs and icons, and of entries read from IndicatorRecording::values.
constexpr int kIndicatorCount = 5;
// The spectrogram's rows are spread over energy bins 1..511 of each frame.
constexpr int kSpectrogramBins = 511;
constexpr double kSpectrogramGain = 2000.0;
// Before is dark blue and after a dark red-brown; the file labels use the same RGB values in their
// style sheets.
const QColor kBeforeColour(0, 0, 128);
const QColor kAfterColour(160, 40, 0);

QColor qColour(BgrColor c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

QString valueText(double value)
{
    return QString::fromStdString(fixedText(value, 1, 2));
}

// A small picture of what each indicator listens for, in indicator order:
// the attack's sharp onset, the wandering pitch, the wavering loudness, the
// noise around the voice and the missing harmonics.
QPixmap indicatorIcon(int indicator)
{
    // 24 pixels keeps the icon between its top, placed 2 pixels below the base line, and the
    // indicator names, placed kIconRow (28) pixels below it.
    constexpr int kSide = 24;
    QPixmap icon(kSide, kSide);
    icon.fill(Qt::white);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    const int mid = kSide / 2;
    switch (indicator) {
    case 0: // attack: silence, then a wave that starts at full height
        p.drawLine(2, mid, 9, mid);
        // Strokes every 3 pixels from x 9 to 21, each spanning the full 16-pixel height from the
        // start.
        for (int x = 9; x < kSide - 2; x += 3)
            p.drawLine(x, mid - 8, x + 2, mid + 8);
        break;
    case 1: // pitch: waves whose spacing changes
        // The step alternates 2, 4, 2, ..., so the zigzag's spacing keeps changing; (x / step) % 2
        // decides whether a segment goes up or down.
        for (int x = 2, step = 2; x + step < kSide - 1; x += step, step = step == 2 ? 4 : 2)
            p.drawLine(x, (x / step) % 2 ? mid - 6 : mid + 6, x + step, (x / step) % 2 ? mid + 6 : mid - 6);
        break;
    case 2: // amplitude: bars of changing height
        for (int i = 0; i < 6; ++i) {
            // For i from 0 to 5 the half-heights are 3, 8, 4, 9, 5, 10: irregular, but fixed.
            const int h = 3 + (i * 5) % 9;
            p.drawLine(3 + 3 * i, mid - h, 3 + 3 * i, mid + h);
        }
        break;
    case 3: // noise: scattered dots around a line
        p.drawLine(2, mid, kSide - 2, mid);
        for (int i = 0; i < 14; ++i)
            p.drawPoint(2 + (i * 7) % 20, 3 + (i * 11) % 18);
        break;
    default: // harmonics: few lines, fading upwards
        for (int i = 0; i < 4; ++i) {
            // Opacity falls through 255, 195, 135 and 75 as the lines rise 6 pixels at a time.
            p.setPen(QPen(QColor(0, 0, 128, 255 - 60 * i), 2));
            p.drawLine(3, kSide - 4 - 6 * i, kSide - 3, kSide - 4 - 6 * i);
        }
        break;
    }
    return icon;
}

} // namespace

// The ten bars on their common base line, with the 0.1 / 1.0 / 10.0 axis.
class BeforeAfterPage::Bars final : public QWidget {
public:
    explicit Bars(BeforeAfterPage& page)
        : QWidget(&page)
        , page_(page)
    {
        setObjectName("PanelBars");
        setMinimumWidth(380);
        setFixedHeight(290);
        for (int i = 0; i < kIndicatorCount; ++i) {
            auto* icon = new QLabel(this);
            icon->setObjectName(QString("ImageAA%1").arg(i + 1));
            icon->setPixmap(indicatorIcon(i));
            // The labels are children of Bars, so Qt deletes them together with it.
            icons_[static_cast<std::size_t>(i)] = icon;
        }
    }
    void showIcons(bool shown)
    {
        for (QLabel* icon : icons_)
            icon->setVisible(shown);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The axis lines use the same beforeAfterBarHeight as the bars, so a bar of 1.0 ends
        // exactly on the 1.0 line. With the base line at 222, the lines lie at y 214, 122 and 30.
        p.fillRect(rect(), QColor(250, 250, 245));
        const int base = baseLine();
        const int slot = slotWidth();
        p.setPen(Qt::gray);
        for (double axis : {0.1, 1.0, 10.0}) {
            const int y = base - beforeAfterBarHeight(axis);
            p.drawLine(kLeft - 4, y, width() - 4, y);
            p.drawText(QRect(0, y - 8, kLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                QString::fromStdString(fixedText(axis, 1, 1)));
        }
        p.setPen(Qt::black);
        p.drawLine(kLeft - 4, base, width() - 4, base);
        for (int i = 0; i < kIndicatorCount; ++i) {
            const int x = kLeft + i * slot;
            // The before bar starts 1/8 of the way into the slot and the after bar halfway, each
            // 3/8 of the slot wide: a 65-pixel slot gives bars at 8..31 and 32..55.
            drawBar(p, page_.before_, i, QRect(x + slot / 8, 0, slot * 3 / 8, base), kBeforeColour);
            drawBar(p, page_.after_, i, QRect(x + slot / 2, 0, slot * 3 / 8, base), kAfterColour);
            p.setPen(Qt::black);
            // The name sits kIconRow below the base line, under the icon.
            p.drawText(QRect(x, base + kIconRow, slot, 36), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                QString::fromUtf8(languageText(kTextFirstIndicator + i, page_.language_)));
        }
    }

    // Each icon sits under its pair of bars, above the indicator's name.
    void resizeEvent(QResizeEvent*) override
    {
        for (int i = 0; i < kIndicatorCount; ++i) {
            QLabel* icon = icons_[static_cast<std::size_t>(i)];
            icon->adjustSize();
            // The positions are recomputed on each resize because slotWidth and baseLine both
            // depend on the widget's size.
            icon->move(kLeft + i * slotWidth() + (slotWidth() - icon->width()) / 2, baseLine() + 2);
        }
    }

private:
    static constexpr int kLeft = 44;
    static constexpr int kIconRow = 28;
    int baseLine() const { return height() - 40 - kIconRow; }
    // At the minimum width of 380 a slot is (380 - 52) / 5 = 65 pixels; it never drops below 40.
    int slotWidth() const { return std::max(40, (width() - kLeft - 8) / kIndicatorCount); }

    // No bar before a recording has been chosen.
    static void drawBar(QPainter& p, const IndicatorRecording& r, int i, const QRect& column, const QColor& colour)
    {
        // An empty file name marks a slot with no recording, whose values are therefore not drawn.
        if (r.fileName.empty())
            return;
        const double value = r.values[static_cast<std::size_t>(i)];
        const int h = beforeAfterBarHeight(value);
        // The column spans y 0..base - 1, so bottom() + 1 is the base line itself.
        const int base = column.bottom() + 1;
        p.fillRect(QRect(column.left(), base - h, column.width(), h), colour);
        p.setPen(Qt::black);
        // The value text is centred 20 pixels above the top of the bar, in a box 10 pixels wider
        // than the bar on each side.
        p.drawText(QRect(column.left() - 10, base - h - 20, column.width() + 20, 18), Qt::AlignCenter,
            valueText(value));
    }

    // Read for before_, after_ and language_ on every paint; Bars is a Qt child of the page and is
    // deleted with it.
    BeforeAfterPage& page_;
    std::array<QLabel*, kIndicatorCount> icons_ {};
};

BeforeAfterPage::BeforeAfterPage(QWidget* parent)
    : QWidget(parent)
    , sbAAvant_(new QPushButton(this))
    , sbAApres_(new QPushButton(this))
    , LabelFileAvant_(new QLabel(this))
    , LabelFileApres_(new QLabel(this))
    , bars_(new Bars(*this))
    , CheckIcons_(new QCheckBox(this))
    , CheckSpectrum_(new QCheckBox(this))
    , captionSpectrogram1_(new QLabel(this))
    , captionSpectrogram2_(new QLabel(this))
    , ImageSpectrogram1_(new QLabel(this))
    , ImageSpectrogram2_(new QLabel(this))
{
    sbAAvant_->setObjectName("sbAAvant");
    sbAApres_->setObjectName("sbAApres");
    LabelFileAvant_->setObjectName("LabelFileAvant");
    LabelFileApres_->setObjectName("LabelFileApres");
    CheckIcons_->setObjectName("CheckIcons");
    CheckSpectrum_->setObjectName("CheckSpectrum");
    ImageSpectrogram1_->setObjectName("ImageSpectrogram1");
    ImageSpectrogram2_->setObjectName("ImageSpectrogram2");
    // Both boxes start checked, matching the visible icons and spectrograms. The handlers
    // connected below run only on the clicked signal, so a later setChecked call would not change
    // visibility.
    CheckIcons_->setChecked(true);
    CheckSpectrum_->setChecked(true);
    for (QLabel* image : {ImageSpectrogram1_, ImageSpectrogram2_}) {
        image->setMinimumSize(260, 110);
        image->setScaledContents(true);
        image->setFrameShape(QFrame::StyledPanel);
    }
    // These match kBeforeColour and kAfterColour, so each file name has the colour of its bars.
    LabelFileAvant_->setStyleSheet("color: rgb(0, 0, 128);");
    LabelFileApres_->setStyleSheet("color: rgb(160, 40, 0);");

    auto* grid = new QGridLayout(this);
    grid->addWidget(sbAAvant_, 0, 0);
    grid->addWidget(LabelFileAvant_, 0, 1);
    grid->addWidget(sbAApres_, 1, 0);
    grid->addWidget(LabelFileApres_, 1, 1);
    // The bars have fixed pixel heights: the panel keeps its height.
    bars_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(bars_, 2, 0, 1, 2, Qt::AlignTop);
    auto* checks = new QHBoxLayout;
    checks->addWidget(CheckIcons_);
    checks->addWidget(CheckSpectrum_);
    checks->addStretch();
    grid->addLayout(checks, 3, 0, 1, 2, Qt::AlignTop);
    // Column 2 holds the before spectrogram under its caption in rows 0 to 2, and the after one in
    // rows 3 to 5.
    grid->addWidget(captionSpectrogram1_, 0, 2);
    grid->addWidget(ImageSpectrogram1_, 1, 2, 2, 1);
    grid->addWidget(captionSpectrogram2_, 3, 2);
    grid->addWidget(ImageSpectrogram2_, 4, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(4, 1);
    connect(CheckIcons_, &QCheckBox::clicked, this, [this] { CheckIconsClick(); });
    connect(CheckSpectrum_, &QCheckBox::clicked, this, [this] { CheckSpectrumClick(); });
}

void BeforeAfterPage::setLanguage(Language language)
{
    language_ = language;
    sbAAvant_->setText(QString::fromUtf8(TriText {"/a/ avant", "/a/ before", "/a/ antes"}.in(language)));
    sbAApres_->setText(QString::fromUtf8(TriText {"/a/ après", "/a/ after", "/a/ después"}.in(language)));
    CheckIcons_->setText(QString::fromUtf8(TriText {"Ajouter les icônes", "Add the icons", "Añadir los iconos"}.in(language)));
    CheckSpectrum_->setText(QString::fromUtf8(
        TriText {"Ajouter les spectrogrammes", "Add the spectrograms", "Añadir los espectrogramas"}.in(language)));
    // The repaint makes the indicator names, which paintEvent draws, follow the new language.
    bars_->update();
}

void BeforeAfterPage::clear()
{
    // Empty recordings have empty file names, so the repaint below draws no bars.
    before_ = {};
    after_ = {};
    LabelFileAvant_->clear();
    LabelFileApres_->clear();
    captionSpectrogram1_->clear();
    captionSpectrogram2_->clear();
    ImageSpectrogram1_->clear();
    ImageSpectrogram2_->clear();
    bars_->update();
}

void BeforeAfterPage::showRecording(bool before, const IndicatorRecording& recording, const QString& date,
    const QImage& spectrogram)
{
    (before ? before_ : after_) = recording;
    const QString name = QString::fromStdString(recording.fileName);
    (before ? LabelFileAvant_ : LabelFileApres_)->setText(name + " (" + date + ")");
    // The caption takes the language current at this call.
    const char* caption = TriText {"Spectrogramme de ", "Spectrogram of ", "Espectrograma de "}.in(language_);
    (before ? captionSpectrogram1_ : captionSpectrogram2_)->setText(QString::fromUtf8(caption) + name);
    (before ? ImageSpectrogram1_ : ImageSpectrogram2_)->setPixmap(QPixmap::fromImage(spectrogram));
    bars_->update();
}

void BeforeAfterPage::CheckIconsClick()
{
    bars_->showIcons(CheckIcons_->isChecked());
}

void BeforeAfterPage::CheckSpectrumClick()
{
    const bool shown = CheckSpectrum_->isChecked();
    // The captions are hidden along with their images, so no caption is left above an empty space.
    for (QWidget* w : std::initializer_list<QWidget*> {captionSpectrogram1_, captionSpectrogram2_,
             ImageSpectrogram1_, ImageSpectrogram2_})
        w->setVisible(shown);
}

void BeforeAfterPage::setChooseActions(std::function<void()> before, std::function<void()> after)
{
    // Each call adds connections, so calling it twice would run both actions on every click.
    connect(sbAAvant_, &QPushButton::clicked, this, std::move(before));
    connect(sbAApres_, &QPushButton::clicked, this, std::move(after));
}

QImage recordingSpectrogram(const AnalysisState& state, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qColour(kColorWhiteBackground));
    const int frames = state.energyFrameCount;
    // An analysis state with no frames yields a plain white image of the requested size.
    if (frames < 1)
        return image;
    // Each pixel shows the frame of its column and the bin of its row, so
    // every frame is a column of equal width and every bin a cell.
    const LevelScale scale(kSpectrogramGain);
    for (int x = 0; x < width; ++x) {
        // Frames are read from 1 up to energyFrameCount, since x = width - 1 gives at most frames.
        // For example, 100 frames over 400 columns give frame 1 for x 0..3.
        const int frame = 1 + x * frames / width;
        for (int y = 0; y < height; ++y) {
            // The bottom row reads bin 1 and the top row at most bin 511, so low bins are drawn at
            // the bottom.
            const int bin = 1 + (height - 1 - y) * kSpectrogramBins / height;
            const int level = scale.level(state.energyTable[frame][bin]);
            // Level 0 is drawn as background rather than as a palette colour.
            image.setPixelColor(x, y, level == 0 ? qColour(kColorWhiteBackground) : qColour(paletteColor(true, level)));
        }
    }
    return image;
}

} // namespace tiravel
