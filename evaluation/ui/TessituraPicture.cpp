#include "TessituraPicture.h"

#include "evaluation/VocalLandmarks.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

namespace tiravel {

namespace {

// One voice type: Hz limits of each zone.
struct VoiceType {
    // Every value after the name is in Hz; the tables below list them in field order.
    TriText name;
    double exceptionalLow, exceptionalHigh;
    double mechanismOneLow, mechanismOneHigh;
    double mechanismTwoLow, mechanismTwoHigh;
    double passageLow, passageHigh;
    double usualPitch;
};

// Each row gives exceptional, mechanism I, mechanism II and passage limits as low/high pairs, then
// the usual pitch.
constexpr std::array<VoiceType, 3> kMen = {{
    {{"Ténor", "Tenor", "Tenor"}, 110, 880, 130, 440, 294, 698, 330, 392, 130},
    {{"Baryton", "Barython", "Barítono"}, 87, 698, 98, 370, 262, 587, 294, 330, 115},
    {{"Basse", "Bass", "Bajo"}, 65, 587, 82, 311, 220, 523, 247, 294, 100},
}};
constexpr std::array<VoiceType, 3> kWomen = {{
    {{"Soprano", "Soprano", "Soprano"}, 220, 1300, 247, 587, 330, 1175, 349, 440, 220},
    {{"Mezzo", "Mezzo", "Mezzo"}, 175, 1047, 196, 523, 294, 932, 330, 392, 200},
    {{"Alto", "Alto", "Contralto"}, 147, 880, 165, 494, 262, 784, 294, 349, 190},
}};
constexpr std::array<VoiceType, 1> kChildren = {{
    {{"Enfant", "Child", "Niño"}, 180, 1200, 196, 523, 330, 1047, 392, 494, 260},
}};

constexpr TriText kTitle {"Tessitures en voix chantée", "Tessitura of singing voice", "Tesituras de la voz cantada"};
constexpr TriText kMechanismOne {"Mécanisme I", "Mechanism I", "Mecanismo I"};
constexpr TriText kMechanismTwo {"Mécanisme II", "Mechanism II", "Mecanismo II"};
constexpr TriText kUsualPitch {"FUM", "Usual Pitch", "F0 usual"};
constexpr TriText kPassage {"Passage", "Transition", "Pasaje"};
constexpr TriText kExceptional {"Possibilités exceptionnelles", "Outstanding range", "Posibilidades excepcionales"};
constexpr TriText kSynthetic {"Image de référence synthétique", "Synthetic reference picture",
    "Imagen de referencia sintética"};

const QColor kBackground(246, 243, 232);
const QColor kExceptionalColour(214, 214, 214);
const QColor kMechanismOneColour(70, 120, 200);
const QColor kMechanismTwoColour(150, 90, 190);
const QColor kPassageColour(240, 170, 40);
const QColor kUsualColour(210, 30, 30);

QString tri(const TriText& text, Language language)
{
    return QString::fromUtf8(text.in(language));
}

void drawAxis(QPainter& p, const LandmarkAxis& axis, int left, int top, int bottom)
{
    p.setPen(QColor(180, 180, 180));
    // A grey line and label every 100 Hz from 100 to 1000, the label shifted 14 pixels left of its
    // line.
    for (int hz = 100; hz <= 1000; hz += 100) {
        const int x = left + axis.columnOf(hz);
        p.drawLine(x, top, x, bottom);
        p.drawText(x - 14, bottom + 12, QString::number(hz));
    }
}

void drawVoice(QPainter& p, const LandmarkAxis& axis, int left, int y, int height, const VoiceType& voice,
    Language language)
{
    // The high end is capped at kLandmarkAxisHighHz so wide ranges stop at the axis end, and every
    // span keeps at least one pixel of width.
    const auto span = [&](double low, double high) {
        const int x1 = left + axis.columnOf(low);
        const int x2 = left + axis.columnOf(std::min(high, kLandmarkAxisHighHz));
        return std::pair {x1, std::max(x1 + 1, x2)};
    };
    const auto [exLow, exHigh] = span(voice.exceptionalLow, voice.exceptionalHigh);
    p.fillRect(exLow, y, exHigh - exLow, height, kExceptionalColour);
    const int half = height / 2;
    const auto [m1Low, m1High] = span(voice.mechanismOneLow, voice.mechanismOneHigh);
    p.fillRect(m1Low, y + 2, m1High - m1Low, half - 2, kMechanismOneColour);
    const auto [m2Low, m2High] = span(voice.mechanismTwoLow, voice.mechanismTwoHigh);
    p.fillRect(m2Low, y + half, m2High - m2Low, half - 2, kMechanismTwoColour);
    const auto [paLow, paHigh] = span(voice.passageLow, voice.passageHigh);
    p.fillRect(paLow, y + half - 3, paHigh - paLow, 6, kPassageColour);
    const int usual = left + axis.columnOf(voice.usualPitch);
    p.setPen(QPen(kUsualColour, 3));
    p.drawLine(usual, y - 2, usual, y + height + 2);
    p.setPen(Qt::black);
    // The voice name is right-aligned in the left margin, level with its bar.
    p.drawText(QRect(2, y, left - 6, height), Qt::AlignRight | Qt::AlignVCenter, tri(voice.name, language));
}

void drawLegend(QPainter& p, int x, int y, Language language)
{
    const std::pair<QColor, TriText> entries[] = {{kMechanismOneColour, kMechanismOne},
        {kMechanismTwoColour, kMechanismTwo}, {kPassageColour, kPassage}, {kUsualColour, kUsualPitch},
        {kExceptionalColour, kExceptional}};
    const QFontMetrics metrics = p.fontMetrics();
    for (const auto& [colour, text] : entries) {
        p.fillRect(x, y - 9, 12, 10, colour);
        p.setPen(Qt::black);
        p.drawText(x + 16, y, tri(text, language));
        // Each entry moves the next one right by its text width plus 30 pixels, covering the
        // 12-pixel swatch and a gap.
        x += 30 + metrics.horizontalAdvance(tri(text, language));
    }
}

} // namespace

void paintTessitura(QImage& image, int category, Language language)
{
    image.fill(kBackground);
    // Images under 60 pixels in either direction get only the background.
    if (image.width() < 60 || image.height() < 60)
        return;
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(std::clamp(image.height() / 14, 9, 13));
    p.setFont(font);
    // The name margin is 110 pixels or a sixth of the width, whichever is smaller.
    const int left = std::min(110, image.width() / 6);
    const int legendHeight = 20;
    const int top = 22;
    const int bottom = image.height() - legendHeight - 16;
    const LandmarkAxis axis {image.width() - left - 8};

    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 2, image.width(), 18), Qt::AlignHCenter, tri(kTitle, language));
    p.setFont(font);
    p.setPen(QColor(120, 120, 120));
    p.drawText(QRect(0, 2, image.width() - 6, 18), Qt::AlignRight, tri(kSynthetic, language));
    drawAxis(p, axis, left, top, bottom);

    // Category 1 picks the women's table, 2 the children's, and any other value the men's; count
    // is 1 for children and 3 otherwise.
    const VoiceType* voices = category == 1 ? kWomen.data() : category == 2 ? kChildren.data() : kMen.data();
    const int count = category == 2 ? static_cast<int>(kChildren.size()) : 3;
    const int rowHeight = (bottom - top) / count;
    // Example: 300 pixels between top and bottom with 3 voices gives rows of 100 and a bar of 60
    // clamped to 56, offset by (100 - 56) / 2 = 22.
    const int barHeight = std::clamp(rowHeight * 3 / 5, 8, 56);
    for (int i = 0; i < count; ++i)
        drawVoice(p, axis, left, top + i * rowHeight + (rowHeight - barHeight) / 2, barHeight, voices[i], language);
    drawLegend(p, 8, image.height() - 4, language);
}

} // namespace tiravel
