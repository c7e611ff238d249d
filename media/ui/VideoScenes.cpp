/*
 * Draws synthetic frames for the video library into an image. drawVideoScene fills a black picture
 * and frames a scene area between a title band and a footer band. It hands that area to
 * drawSwallow for radioscopy items and to drawLarynx for every other category. Both read a pose
 * for the given second from the item's script, so successive calls with growing seconds animate
 * the scene. drawLarynx builds a LarynxFrame from the pose, paints the throat, epiglottis,
 * glottis, bands and folds in that order, and finishes with drawLesion. All fold geometry goes
 * through medialOffset, so the glottis, the outlines and the lesions share the same edges.
 */
#include "VideoScenes.h"

#include "media/VideoScripts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace tiravel {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Segments along each fold: foldOutline and the glottis polygon both take kFoldPoints + 1 samples
// at the same s values, so their edges meet point for point.
constexpr int kFoldPoints = 24;

// The geometry of the larynx in the picture, from the pose.
struct LarynxFrame {
    QPointF front;      // the front commissure
    double length = 0;  // front to the vocal processes
    double width = 0;   // of one fold at its widest
};

// How far the medial edge of a fold lies from the midline at s (0 front, 1 back).
double medialOffset(const VideoScript& script, const FoldPose& pose, double s, bool stillFold)
{
    // A still fold ignores the pose entirely: its edge runs straight from the commissure to 9 px
    // out at s = 1.
    if (stillFold)
        return 9 * s; // fixed halfway out
    // The offset is the sum of three terms, in pixels. Abduction opens the fold as a straight line
    // from the front, widest at the back: abduction 1 gives 48 px at s = 1.
    const double abducted = 48 * pose.abduction * s;
    // Only the first half of each vibration cycle opens the folds. Over the second half sin is
    // negative, and max clamps it to 0, which means closed.
    const double opening = std::max(0.0, std::sin(2 * kPi * pose.phase));
    // bulge is 0 at both ends and 1 at s = 0.5, so vibration opens the middle of the fold while
    // the commissure and the back stay in place.
    const double bulge = std::pow(std::sin(kPi * std::clamp(s, 0.0, 1.0)), 0.8);
    const double vibrating = 11 * pose.vibration * opening * bulge;
    // Worked example: s = 0.5, abduction 0, vibration 1, phase 0.25 and gap 0.4 give 0 + 11 + 2 =
    // 13 px. The gap adds nothing unless the fold vibrates.
    const double chink = pose.vibration > 0 ? 5 * script.gap * bulge : 0;
    return abducted + vibrating + chink;
}

// The points of one fold's outline: medial edge front to back, then the
// lateral edge back to front. sign -1 for the patient's right (picture left).
QPolygonF foldOutline(const LarynxFrame& f, const VideoScript& script, const FoldPose& pose, int sign, bool stillFold,
    double extraWidth)
{
    QPolygonF medial;
    QPolygonF lateral;
    for (int i = 0; i <= kFoldPoints; ++i) {
        const double s = static_cast<double>(i) / kFoldPoints;
        const double y = f.front.y() + s * f.length;
        const double x = f.front.x() + sign * medialOffset(script, pose, s, stillFold);
        // The fold tapers: the factor is about 0.65 at the front, 1 near s = 0.41 and 0.35 at the
        // back. A 16 px fold therefore measures about 10.3, 16 and 5.6 px.
        const double w = (f.width + extraWidth) * (0.35 + 0.65 * std::sin(kPi * std::min(1.0, 0.15 + s * 0.85)));
        medial << QPointF(x, y);
        // Prepending reverses the lateral edge, so medial + lateral walks once round the fold, and
        // drawPolygon closes it without the edges crossing.
        lateral.prepend(QPointF(x + sign * w, y));
    }
    return medial + lateral;
}

QPointF medialPoint(const LarynxFrame& f, const VideoScript& script, const FoldPose& pose, int sign, double s)
{
    // Only the sign +1 fold (the patient's left) can be still. drawLarynx passes the same rule to
    // foldOutline, so lesions and the glottis sit on the drawn edge.
    const bool still = script.stillFold && sign > 0;
    return {f.front.x() + sign * medialOffset(script, pose, s, still), f.front.y() + s * f.length};
}

void drawLesion(QPainter& p, const LarynxFrame& f, const VideoScript& script, const FoldPose& pose)
{
    // sides draws on both folds unless the script names one side: Side::Left draws only sign +1,
    // and Side::Right only sign -1.
    const auto sides = [&](auto draw) {
        if (script.side != Side::Left)
            draw(-1);
        if (script.side != Side::Right)
            draw(1);
    };
    p.setPen(Qt::NoPen);
    switch (script.lesion) {
    // These three cases draw nothing here. drawLarynx shows redness through the fold colour and
    // edema through extra fold width.
    case Lesion::None:
    case Lesion::Redness:
    case Lesion::Edema: break;
    case Lesion::Nodules:
        sides([&](int sign) {
            // Swellings on the free edges, where the folds strike each other.
            p.setPen(QPen(QColor(170, 110, 100), 1));
            p.setBrush(QColor(255, 250, 235));
            // The -sign offset moves each nodule toward the midline, onto the free edge.
            p.drawEllipse(medialPoint(f, script, pose, sign, script.position) + QPointF(-sign * 1.5, 0), 5, 5);
            // The pen goes back to none, so the shapes drawn after the nodules have no outline.
            p.setPen(Qt::NoPen);
        });
        break;
    case Lesion::Polyp:
        sides([&](int sign) {
            p.setBrush(QColor(200, 60, 70));
            // A polyp is shifted 3 px toward the midline, so it juts into the glottis.
            p.drawEllipse(medialPoint(f, script, pose, sign, script.position) + QPointF(-sign * 3, 0), 8, 7);
        });
        break;
    case Lesion::Cyst:
        sides([&](int sign) {
            p.setPen(QPen(QColor(170, 130, 60), 1));
            p.setBrush(QColor(240, 210, 110));
            // A cyst is pushed 8 px outward, into the body of the fold rather than onto its edge.
            p.drawEllipse(medialPoint(f, script, pose, sign, script.position) + QPointF(sign * 8, 0), 6, 8);
        });
        break;
    case Lesion::Papilloma:
        // Papillomas ignore script.side and script.position. Nine bumps alternate between the
        // folds, starting on sign -1, at s from 0.15 to 0.79 in steps of 0.08.
        for (int k = 0; k < 9; ++k) {
            const int sign = k % 2 == 0 ? -1 : 1;
            p.setBrush(QColor(235, 150, 160));
            p.drawEllipse(medialPoint(f, script, pose, sign, 0.15 + 0.08 * k) + QPointF(sign * (3 + k % 3), 0),
                3.5 + k % 2, 3.5);
        }
        break;
    case Lesion::Carcinoma:
        sides([&](int sign) {
            const QPointF c = medialPoint(f, script, pose, sign, script.position) + QPointF(sign * 6, 0);
            QPolygonF patch;
            for (int k = 0; k < 10; ++k) {
                const double a = 2 * kPi * k / 10;
                // The radius swings between 5 and 13 with k, giving a ragged patch; the 0.8 and
                // 1.6 factors then stretch it along the fold.
                const double r = 9 + 4 * std::sin(3.7 * k);
                patch << c + QPointF(r * std::cos(a) * 0.8, r * std::sin(a) * 1.6);
            }
            p.setBrush(QColor(205, 200, 185));
            p.drawPolygon(patch);
        });
        break;
    case Lesion::Granuloma:
        sides([&](int sign) {
            p.setBrush(QColor(180, 30, 40));
            p.drawEllipse(medialPoint(f, script, pose, sign, script.position) + QPointF(sign * 5, 0), 7, 7);
        });
        break;
    case Lesion::Sulcus:
    case Lesion::StriaeAndCyst:
        sides([&](int sign) {
            p.setPen(QPen(QColor(150, 90, 90), 1.5));
            QPolygonF line;
            // Each sulcus line runs 4 px outward from the medial edge over the middle of the fold.
            for (double s = 0.15; s <= 0.85; s += 0.05)
                line << medialPoint(f, script, pose, sign, s) + QPointF(sign * 4, 0);
            p.drawPolyline(line);
            p.setPen(Qt::NoPen);
        });
        // The striae case adds a single cyst, 9 px outward at script.position, on the sign -1 fold
        // only, whatever script.side says.
        if (script.lesion == Lesion::StriaeAndCyst) {
            p.setPen(QPen(QColor(170, 130, 60), 1));
            p.setBrush(QColor(240, 210, 110));
            p.drawEllipse(medialPoint(f, script, pose, -1, script.position) + QPointF(-9, 0), 5, 7);
        }
        break;
    case Lesion::Web: {
        // The web spans the glottis at the front. Its outline runs down the sign -1 edge from the
        // commissure to position + 0.15, then back up the sign +1 edge, filling the gap between
        // them.
        QPolygonF web;
        for (double s = 0; s <= script.position + 0.15; s += 0.05)
            web << medialPoint(f, script, pose, -1, s);
        for (double s = script.position + 0.15; s >= 0; s -= 0.05)
            web << medialPoint(f, script, pose, 1, s);
        p.setBrush(QColor(235, 215, 205));
        p.drawPolygon(web);
        break;
    }
    case Lesion::Hematoma:
        sides([&](int sign) {
            p.setBrush(QColor(120, 20, 35));
            p.drawEllipse(medialPoint(f, script, pose, sign, script.position) + QPointF(sign * 7, 0), 6, 14);
        });
        break;
    }
}

void drawLarynx(QPainter& p, const QRectF& area, const VideoScript& script, double seconds)
{
    // All movement comes from the pose at this second; nothing is kept between frames.
    const FoldPose pose = foldPose(script, seconds);
    QRadialGradient throat(area.center(), area.width() * 0.6);
    throat.setColorAt(0, QColor(120, 35, 40));
    throat.setColorAt(1, QColor(45, 10, 15));
    p.fillRect(area, throat);

    LarynxFrame f;
    f.front = QPointF(area.center().x(), area.top() + area.height() * 0.2);
    // Stretch lengthens and thins the folds. For a 200 px high area, stretch 0 gives length 112
    // and width 16, while stretch 1 gives 132 and 10.4.
    f.length = area.height() * (0.56 + 0.1 * pose.stretch);
    f.width = 16 * (1 - 0.35 * pose.stretch);

    // The epiglottis over the front commissure.
    p.setPen(QPen(QColor(200, 120, 110), 3));
    p.setBrush(QColor(225, 150, 140));
    // Qt chord angles are in sixteenths of a degree. The arc starts at 200° and spans 140°, so the
    // chord keeps the lower part of an ellipse whose bottom reaches 5 px past the commissure.
    p.drawChord(QRectF(f.front.x() - 70, f.front.y() - 55, 140, 60), 200 * 16, 140 * 16);

    // The glottis: dark between the two medial edges.
    QPolygonF glottis;
    // The glottis is painted before the folds. Its sides are the same medial points the fold
    // outlines start from, so the folds meet the dark gap without covering it.
    for (int i = 0; i <= kFoldPoints; ++i)
        glottis << medialPoint(f, script, pose, -1, static_cast<double>(i) / kFoldPoints);
    for (int i = kFoldPoints; i >= 0; --i)
        glottis << medialPoint(f, script, pose, 1, static_cast<double>(i) / kFoldPoints);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 0, 0));
    p.drawPolygon(glottis);

    // The ventricular bands beside the folds, pressing in on an effort.
    const double bandInset = 22 - 14 * pose.squeeze;
    p.setBrush(QColor(190, 90, 90));
    for (const int sign : {-1, 1}) {
        const double backOut = bandInset + 16 + 44 * pose.abduction;
        QPolygonF band;
        band << f.front + QPointF(sign * (bandInset * 0.5 + 8), 4) << f.front + QPointF(sign * backOut, f.length - 6)
             << f.front + QPointF(sign * (backOut + 30), f.length - 6) << f.front + QPointF(sign * (bandInset + 34), 4);
        p.drawPolygon(band);
    }

    const bool red = script.lesion == Lesion::Redness;
    // Edema widens each fold outline by 7 px.
    const double swelling = script.lesion == Lesion::Edema ? 7 : 0;
    for (const int sign : {-1, 1}) {
        // This is the same stillness rule as medialPoint, so the outline and the glottis agree.
        const bool still = script.stillFold && sign > 0;
        p.setPen(QPen(QColor(150, 80, 80), 1));
        p.setBrush(red ? QColor(225, 120, 110) : QColor(242, 234, 222));
        p.drawPolygon(foldOutline(f, script, pose, sign, still, swelling));
        // The arytenoid at the back of the fold.
        const QPointF back = medialPoint(f, script, pose, sign, 1.0);
        p.setBrush(QColor(205, 110, 105));
        p.drawEllipse(back + QPointF(sign * 14, 16), 17, 14);
    }
    // Lesions are drawn last, so they lie over the folds and arytenoids.
    drawLesion(p, f, script, pose);
}

void drawSwallow(QPainter& p, const QRectF& area, const VideoScript& script, double seconds)
{
    const SwallowPose pose = swallowPose(script, seconds);
    p.fillRect(area, QColor(185, 185, 180));
    const QPointF o = area.topLeft();
    // at maps fractions of the area to pixels, so the whole profile scales with the image size.
    const auto at = [&](double x, double y) { return o + QPointF(x * area.width(), y * area.height()); };
    p.setPen(Qt::NoPen);
    // The cervical spine, behind the pharynx.
    p.setBrush(QColor(225, 225, 220));
    for (int k = 0; k < 5; ++k)
        p.drawRoundedRect(QRectF(at(0.18, 0.3 + 0.14 * k), QSizeF(area.width() * 0.14, area.height() * 0.11)), 4, 4);
    // The face in profile, the tongue and the palate.
    p.setBrush(QColor(150, 150, 145));
    p.drawEllipse(QRectF(at(0.45, 0.05), QSizeF(area.width() * 0.55, area.height() * 0.42)));
    p.setBrush(QColor(120, 120, 115));
    p.drawEllipse(QRectF(at(0.52, 0.22), QSizeF(area.width() * 0.32, area.height() * 0.2)));
    // The pharynx and oesophagus (back) and the larynx and trachea (front), the larynx raised on the swallow.
    const double lift = 0.07 * pose.elevation;
    p.setBrush(QColor(165, 165, 160));
    p.drawRect(QRectF(at(0.36, 0.3), QSizeF(area.width() * 0.08, area.height() * 0.7)));
    p.setBrush(QColor(205, 205, 200));
    p.drawRect(QRectF(at(0.46, 0.62 - lift), QSizeF(area.width() * 0.08, area.height() * 0.4)));
    // The epiglottis tilts back over the larynx.
    p.setPen(QPen(QColor(90, 90, 85), 4, Qt::SolidLine, Qt::RoundCap));
    const QPointF hinge = at(0.47, 0.6 - lift);
    // The epiglottis turns from 15° at elevation 0 to 90° at elevation 1. At 90° the line points
    // straight left, across toward the pharynx.
    const double tilt = (pose.elevation * 75 + 15) * kPi / 180;
    p.drawLine(hinge, hinge + QPointF(-area.width() * 0.1 * std::sin(tilt), -area.height() * 0.12 * std::cos(tilt)));
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(at(0.6, 0.2), QStringLiteral("tongue"));
    p.drawText(at(0.02, 0.28), QStringLiteral("spine"));
    p.drawText(at(0.56, 0.75), QStringLiteral("larynx"));
    p.drawText(at(0.02, 0.97), QStringLiteral("oesophagus"));
    p.drawLine(at(0.2, 0.95), at(0.36, 0.9));
    // The bolus along its way: mouth, back of the tongue, pharynx, oesophagus.
    if (pose.visible) {
        const std::array<QPointF, 4> path {at(0.7, 0.3), at(0.48, 0.36), at(0.4, 0.55), at(0.4, 0.95)};
        // The path has three legs, and along runs from 0 to 3. Worked example: bolus 0.5 gives
        // along 1.5, leg 1 and part 0.5, halfway between the back of the tongue and the pharynx.
        // Bolus 1 gives leg 2 and part 1, the last point. The min keeps leg + 1 inside the
        // four-point array.
        const double along = pose.bolus * 3;
        const auto leg = static_cast<std::size_t>(std::min(2.0, std::floor(along)));
        const double part = along - static_cast<double>(leg);
        const QPointF c = path[leg] + (path[leg + 1] - path[leg]) * part;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        // A thick swallow draws a larger bolus, radius 12 instead of 9, before the 0.8 by 1.3
        // stretch.
        const double r = script.gesture == VideoGesture::ThickSwallow ? 12 : 9;
        p.drawEllipse(c, r * 0.8, r * 1.3);
    }
}

} // namespace

QImage drawVideoScene(VideoCategory category, std::int32_t index, double seconds, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The black fill stays visible behind the title and footer text.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr int kTitle = 22;
    // The scene area leaves 22 px bands at the top and bottom for the title and footer.
    const QRectF area(0, kTitle, width, height - 2 * kTitle);
    const VideoScript& script = videoScript(category, index);
    if (category == VideoCategory::Radioscopy)
        drawSwallow(p, area, script, seconds);
    else
        drawLarynx(p, area, script, seconds);

    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The item's title is trimmed, then elided at the right so it fits the band.
    const QString title = QString::fromUtf8(videoItem(category, index).english).trimmed();
    p.drawText(QRectF(6, 0, width - 12, kTitle), Qt::AlignVCenter | Qt::AlignLeft,
        p.fontMetrics().elidedText(title, Qt::ElideRight, width - 12));
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(210, 210, 210));
    const QString foot = category == VideoCategory::Radioscopy
        ? QStringLiteral("Synthetic schematic illustration - not an X-ray")
        : QStringLiteral("Synthetic schematic illustration - vibration slowed");
    p.drawText(QRectF(6, height - kTitle, width - 12, kTitle), Qt::AlignVCenter | Qt::AlignLeft, foot);
    return image;
}

} // namespace tiravel
