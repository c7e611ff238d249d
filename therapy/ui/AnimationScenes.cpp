/*
 * Paints the bundled exercise animations with QPainter instead of decoding a video.
 * drawAnimationScene turns a frame number into a progress t from 0 to 1 and hands it to one scene
 * function, then adds the progress bar and the caption. Each scene draws the shared sky, sun,
 * clouds and flag through drawLandscape, then places its subject at a horizontal position linear
 * in t. Periodic details such as wheels, smoke, waves and wings cycle through fmod or a sine of t.
 * Sizes are fractions of the width and height, so one frame scales to any image size.
 */
#include "AnimationScenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tiravel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sky, ground and the finish flag at the right; the ground's colour and
// height depend on the scene (grass, road, water, sand).
void drawLandscape(QPainter& p, int w, int h, double groundTop, QColor ground, double progress)
{
    // The sky gradient only spans the top down to groundTop; the ground fill further below covers
    // the rest.
    QLinearGradient sky(0, 0, 0, groundTop);
    sky.setColorAt(0, QColor(120, 180, 255));
    sky.setColorAt(1, QColor(210, 235, 255));
    p.fillRect(QRectF(0, 0, w, groundTop), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 60));
    // The sun's radius is taken from the height alone, so it stays round whatever the aspect
    // ratio.
    p.drawEllipse(QPointF(w * 0.85, h * 0.15), h * 0.07, h * 0.07);
    // Clouds drifting slowly against the subject.
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i) {
        // Each cloud starts at 0.2, 0.55 or 0.9 of the width and moves left by 0.3 w over the
        // take. Adding w keeps fmod's argument positive, and the 1.1 w modulus with the -0.05 w
        // shift wraps a cloud from the left edge back to the right. Example: w 100, i 0, progress
        // 1 gives fmod(90, 110) - 5 = 85.
        const double x = std::fmod(w * (0.2 + 0.35 * i) - progress * w * 0.3 + w, w * 1.1) - w * 0.05;
        p.drawEllipse(QPointF(x, h * (0.12 + 0.05 * i)), h * 0.08, h * 0.035);
        p.drawEllipse(QPointF(x + h * 0.06, h * (0.11 + 0.05 * i)), h * 0.06, h * 0.03);
    }
    p.fillRect(QRectF(0, groundTop, w, h - groundTop), ground);
    // Finish flag.
    const double fx = w * 0.93;
    p.setPen(QPen(QColor(60, 40, 20), std::max(2.0, h / 150.0)));
    // The pole rises a quarter of the height above the ground line and sinks 2 percent into the
    // ground.
    p.drawLine(QPointF(fx, groundTop + h * 0.02), QPointF(fx, groundTop - h * 0.25));
    p.setPen(Qt::NoPen);
    const double cell = h * 0.03;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // The parity of row plus column alternates black and white across the 3 by 4
            // checkerboard.
            p.setBrush((r + c) % 2 ? Qt::black : Qt::white);
            p.drawRect(QRectF(fx + c * cell, groundTop - h * 0.25 + r * cell, cell, cell));
        }
}

// A dotted track of the way covered so far.
void drawProgress(QPainter& p, int w, int h, double progress)
{
    p.setPen(Qt::NoPen);
    // The dark strip fills the bottom 3 percent of the height, and the orange part over it is
    // progress times the width, so it is full at the last frame.
    p.fillRect(QRectF(0, h - h * 0.03, w, h * 0.03), QColor(40, 40, 40));
    p.fillRect(QRectF(0, h - h * 0.03, w * progress, h * 0.03), QColor(250, 180, 30));
}

void drawLabel(QPainter& p, int w, int h)
{
    QFont font = p.font();
    // The pixel size follows the height but never drops below 9. Any height under 280 gives 9, and
    // height 560 gives 20.
    font.setPixelSize(std::max(9, h / 28));
    p.setFont(font);
    p.setPen(QColor(40, 40, 80));
    p.drawText(QRectF(4, 2, w - 8, h * 0.08), Qt::AlignLeft | Qt::AlignTop, "TIRAVEL - synthetic animation");
}

void drawLocomotive(QPainter& p, int w, int h, double t)
{
    const double ground = h * 0.72;
    drawLandscape(p, w, h, ground, QColor(90, 170, 80), t);
    // Hills behind the line.
    p.setBrush(QColor(70, 140, 70));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(w * (0.1 + 0.3 * i) - t * w * 0.2, ground), w * 0.2, h * 0.18);
    p.fillRect(QRectF(0, ground, w, h * 0.03), QColor(120, 90, 60));
    p.setPen(QPen(QColor(80, 80, 80), 2));
    p.drawLine(QPointF(0, ground + h * 0.005), QPointF(w, ground + h * 0.005));
    p.setPen(Qt::NoPen);
    // u is the unit of every part of the train: 6 percent of the height.
    const double u = h * 0.06;
    // The engine's left edge runs from 4 to 76 percent of the width. At width 1000 that is 40 to
    // 760, so with its 3.4u length it stops short of the flag at 930.
    const double x = w * 0.04 + t * w * 0.72;
    const double base = ground - u * 0.4;
    // Two wagons, then the engine.
    for (int k = 0; k < 2; ++k) {
        // Wagon k starts (k+1)·3.4u behind the engine and is 3u long, which leaves a 0.4u gap
        // before the next vehicle.
        const double wx = x - (k + 1) * 3.4 * u;
        p.setBrush(k ? QColor(40, 90, 200) : QColor(230, 180, 30));
        p.drawRect(QRectF(wx, base - 2 * u, 3 * u, 1.8 * u));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(wx + 0.7 * u, base), 0.4 * u, 0.4 * u);
        p.drawEllipse(QPointF(wx + 2.3 * u, base), 0.4 * u, 0.4 * u);
    }
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(x, base - 1.6 * u, 3.4 * u, 1.4 * u));
    p.drawRect(QRectF(x, base - 2.8 * u, 1.3 * u, 1.3 * u));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(x + 2.5 * u, base - 2.6 * u, 0.5 * u, 1.0 * u));
    p.setBrush(Qt::black);
    // The angle makes 30 full turns over the take; the white spoke drawn at that angle shows the
    // wheels rolling.
    const double turn = t * 60 * kPi;
    for (double cx : {0.7, 1.8, 2.9}) {
        p.drawEllipse(QPointF(x + cx * u, base), 0.45 * u, 0.45 * u);
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(x + cx * u, base),
            QPointF(x + cx * u + 0.4 * u * std::cos(turn), base + 0.4 * u * std::sin(turn)));
        p.setPen(Qt::NoPen);
    }
    // Smoke puffs rising behind the chimney.
    p.setBrush(QColor(230, 230, 230, 200));
    for (int k = 0; k < 4; ++k) {
        // Each puff's age cycles from 0 to 1 forty times per take, with the four puffs a quarter
        // cycle apart. An older puff sits further up and left and is larger, growing from 0.3u to
        // 0.8u.
        const double age = std::fmod(t * 40 + k * 0.25, 1.0);
        p.drawEllipse(QPointF(x + 2.75 * u - age * 3 * u, base - 3 * u - age * 2.5 * u), u * (0.3 + age * 0.5),
            u * (0.3 + age * 0.5));
    }
}

void drawCar(QPainter& p, int w, int h, double t)
{
    const double ground = h * 0.7;
    drawLandscape(p, w, h, ground, QColor(100, 180, 90), t);
    p.fillRect(QRectF(0, ground + h * 0.03, w, h * 0.12), QColor(70, 70, 75));
    p.setPen(QPen(Qt::white, std::max(2.0, h / 120.0), Qt::DashLine));
    p.drawLine(QPointF(0, ground + h * 0.09), QPointF(w, ground + h * 0.09));
    p.setPen(Qt::NoPen);
    // Trees along the road.
    for (int i = 0; i < 6; ++i) {
        const double tx = w * (0.08 + 0.17 * i);
        p.setBrush(QColor(110, 70, 40));
        p.drawRect(QRectF(tx - h * 0.01, ground - h * 0.08, h * 0.02, h * 0.1));
        p.setBrush(QColor(40, 130, 50));
        p.drawEllipse(QPointF(tx, ground - h * 0.12), h * 0.05, h * 0.06);
    }
    const double u = h * 0.05;
    // The car runs from 3 to 78 percent of the width. road is the line its wheels rest on, in the
    // middle of the grey band.
    const double x = w * 0.03 + t * w * 0.75;
    const double road = ground + h * 0.08;
    p.setBrush(QColor(220, 40, 60));
    // The outline has a flat floor 0.5u above the road, bonnet and boot near 1.6u, and a roof at
    // 2.7u, and it is 5.2u long.
    QPainterPath body;
    body.moveTo(x, road - u * 0.5);
    body.lineTo(x, road - 1.6 * u);
    body.lineTo(x + 1.2 * u, road - 1.7 * u);
    body.lineTo(x + 1.9 * u, road - 2.7 * u);
    body.lineTo(x + 3.6 * u, road - 2.7 * u);
    body.lineTo(x + 4.4 * u, road - 1.7 * u);
    body.lineTo(x + 5.2 * u, road - 1.5 * u);
    body.lineTo(x + 5.2 * u, road - 0.5 * u);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(180, 220, 255));
    p.drawRect(QRectF(x + 2.1 * u, road - 2.5 * u, 1.3 * u, 0.8 * u));
    p.setBrush(Qt::black);
    // The wheels are centred 0.4u above the road with radius 0.55u, so they reach 0.15u into it.
    p.drawEllipse(QPointF(x + 1.2 * u, road - 0.4 * u), 0.55 * u, 0.55 * u);
    p.drawEllipse(QPointF(x + 4.1 * u, road - 0.4 * u), 0.55 * u, 0.55 * u);
}

void drawSnake(QPainter& p, int w, int h, double t)
{
    // The grass starts at 35 percent of the height, so the snake at 65 percent crawls across it
    // rather than along its edge.
    const double ground = h * 0.35;
    drawLandscape(p, w, h, ground, QColor(120, 190, 90), t);
    p.setBrush(QColor(90, 160, 60));
    for (int i = 0; i < 30; ++i)
        p.drawEllipse(QPointF(std::fmod(i * 53.0, w), ground + std::fmod(i * 37.0, h - ground)), 3, 6);
    const double head = w * 0.12 + t * w * 0.72;
    const double y0 = h * 0.65;
    const double len = w * 0.22;
    const double phase = t * 24 * kPi;
    QPainterPath body;
    // The body is 41 points trailing len behind the head, each a further 0.35 radians along the
    // sine. As phase advances 12 cycles over the take, the wave runs along the body.
    for (int k = 0; k <= 40; ++k) {
        const double x = head - len * k / 40.0;
        const double y = y0 + h * 0.05 * std::sin(phase + k * 0.35);
        if (k == 0)
            body.moveTo(x, y);
        else
            body.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 140, 40), h * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(body);
    // A thin dotted yellow stroke over the thick green one draws the markings along the same path.
    p.setPen(QPen(QColor(230, 200, 40), h * 0.015, Qt::DotLine, Qt::RoundCap));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    // The head uses the sine of point k = 0, so it stays joined to the front of the body.
    const double hy = y0 + h * 0.05 * std::sin(phase);
    p.setBrush(QColor(60, 140, 40));
    p.drawEllipse(QPointF(head + h * 0.02, hy), h * 0.045, h * 0.035);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(head + h * 0.035, hy - h * 0.012), h * 0.01, h * 0.01);
    p.setPen(QPen(Qt::red, 2));
    // The tongue shows during the first half of each of the 30 cycles over the take.
    if (std::fmod(t * 30, 1.0) < 0.5)
        p.drawLine(QPointF(head + h * 0.06, hy), QPointF(head + h * 0.09, hy + h * 0.01));
    p.setPen(Qt::NoPen);
}

void drawBee(QPainter& p, int w, int h, double t)
{
    const double ground = h * 0.75;
    drawLandscape(p, w, h, ground, QColor(110, 190, 90), t);
    const int flowers = 5;
    const QColor petals[flowers] = {Qt::red, QColor(250, 120, 200), QColor(250, 250, 80), QColor(160, 100, 250), Qt::white};
    for (int i = 0; i < flowers; ++i) {
        const double fx = w * (0.08 + 0.19 * i);
        const double fy = ground - h * 0.1;
        p.setPen(QPen(QColor(40, 120, 40), 3));
        p.drawLine(QPointF(fx, fy), QPointF(fx, ground + h * 0.05));
        p.setPen(Qt::NoPen);
        p.setBrush(petals[i]);
        for (int k = 0; k < 6; ++k)
            p.drawEllipse(QPointF(fx + h * 0.035 * std::cos(k * kPi / 3), fy + h * 0.035 * std::sin(k * kPi / 3)),
                h * 0.025, h * 0.025);
        p.setBrush(QColor(240, 180, 0));
        p.drawEllipse(QPointF(fx, fy), h * 0.02, h * 0.02);
    }
    // From flower to flower in arcs: four hops over the take.
    const double hop = t * (flowers - 1);
    // hop runs from 0 to 4. from is the flower left behind and s the fraction of the way to the
    // next one. Clamping from to 3 makes t = 1 give from 3 and s 1, which lands the bee on the
    // last flower. Example: t 0.6 gives hop 2.4, from 2 and s 0.4.
    const int from = std::min(static_cast<int>(hop), flowers - 2);
    const double s = hop - from;
    const double x = w * (0.08 + 0.19 * (from + s));
    // sin(s·π) is zero on each flower and peaks midway, so the bee rises 0.3 of the height between
    // flowers.
    const double y = ground - h * 0.16 - std::sin(s * kPi) * h * 0.3;
    const double u = h * 0.035;
    // The wings switch between their raised and lowered shapes 125 times per take.
    const bool up = std::fmod(t * 125, 1.0) < 0.5;
    p.setBrush(QColor(230, 240, 255, 200));
    p.drawEllipse(QPointF(x - 0.3 * u, y - (up ? 1.3 : 0.8) * u), 0.8 * u, (up ? 0.9 : 0.5) * u);
    p.drawEllipse(QPointF(x + 0.5 * u, y - (up ? 1.3 : 0.8) * u), 0.8 * u, (up ? 0.9 : 0.5) * u);
    p.setBrush(QColor(250, 200, 0));
    p.drawEllipse(QPointF(x, y), 1.5 * u, u);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(x - 0.6 * u, y - u, 0.35 * u, 2 * u));
    p.drawRect(QRectF(x + 0.2 * u, y - u, 0.35 * u, 2 * u));
    p.drawEllipse(QPointF(x + 1.5 * u, y), 0.55 * u, 0.55 * u);
}

void drawWaves(QPainter& p, int w, int h, double top, double t, QColor color)
{
    QPainterPath sea;
    sea.moveTo(0, h);
    // The wave is sampled every 4 pixels, and its phase moves through 20 cycles per take. The path
    // then closes down to the bottom corners, so the fill covers everything below the wave.
    for (int x = 0; x <= w; x += 4)
        sea.lineTo(x, top + h * 0.015 * std::sin(x * 0.05 + t * 40 * kPi));
    sea.lineTo(w, h);
    sea.closeSubpath();
    p.setBrush(color);
    p.drawPath(sea);
}

void drawShip(QPainter& p, int w, int h, double t)
{
    const double water = h * 0.6;
    drawLandscape(p, w, h, water, QColor(30, 90, 170), t);
    // The sea is drawn behind the hull here and again after the ship, lower and translucent, so
    // the hull's bottom looks submerged.
    drawWaves(p, w, h, water, t, QColor(30, 90, 170));
    const double u = h * 0.05;
    const double x = w * 0.04 + t * w * 0.74;
    // The bob uses the same phase formula as the wave height at the ship's left edge, so the ship
    // rides the swell.
    const double y = water + h * 0.02 + h * 0.012 * std::sin(t * 40 * kPi + x * 0.05);
    QPainterPath hull;
    hull.moveTo(x, y - u);
    hull.lineTo(x + 5 * u, y - u);
    hull.lineTo(x + 4.2 * u, y + 0.3 * u);
    hull.lineTo(x + 0.7 * u, y + 0.3 * u);
    hull.closeSubpath();
    p.setBrush(QColor(150, 70, 30));
    p.drawPath(hull);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + 1.2 * u, y - 2.2 * u, 2.5 * u, 1.2 * u));
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(QRectF(x + 2.8 * u, y - 3.3 * u, 0.7 * u, 1.1 * u));
    p.setBrush(QColor(230, 230, 230, 190));
    const double puff = std::fmod(t * 20, 1.0);
    p.drawEllipse(QPointF(x + 3.1 * u - puff * 2 * u, y - 3.8 * u - puff * u), 0.4 * u + puff * 0.4 * u,
        0.4 * u + puff * 0.4 * u);
    drawWaves(p, w, h, water + h * 0.06, t + 0.3, QColor(40, 110, 190, 220));
}

void drawFrog(QPainter& p, int w, int h, double t)
{
    const double water = h * 0.55;
    drawLandscape(p, w, h, water, QColor(40, 110, 150), t);
    const int pads = 6;
    for (int i = 0; i < pads; ++i) {
        p.setBrush(QColor(60, 170, 60));
        p.drawEllipse(QPointF(w * (0.07 + 0.165 * i), water + h * 0.2), w * 0.06, h * 0.035);
    }
    // This is the bee's hop scheme over five jumps between six pads, with from clamped to 4 so
    // that t = 1 lands on the last pad.
    const double hop = t * (pads - 1);
    const int from = std::min(static_cast<int>(hop), pads - 2);
    const double s = hop - from;
    const double x = w * (0.07 + 0.165 * (from + s));
    // At rest the frog sits at 0.17h below the water line, just above the pads at 0.2h, and
    // mid-jump it is lifted 0.25h.
    const double y = water + h * 0.17 - std::sin(s * kPi) * h * 0.25;
    const double u = h * 0.035;
    p.setBrush(QColor(90, 200, 60));
    p.drawEllipse(QPointF(x, y), 1.5 * u, 1.1 * u);
    // Legs stretched while in the air, folded on a pad.
    const double stretch = std::sin(s * kPi);
    p.drawEllipse(QPointF(x - 1.4 * u - stretch * u, y + 0.6 * u + stretch * 0.5 * u), 0.9 * u, 0.4 * u);
    p.drawEllipse(QPointF(x + 1.4 * u + stretch * 0.5 * u, y + 0.8 * u), 0.6 * u, 0.35 * u);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x - 0.6 * u, y - 1.0 * u), 0.45 * u, 0.45 * u);
    p.drawEllipse(QPointF(x + 0.6 * u, y - 1.0 * u), 0.45 * u, 0.45 * u);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(x - 0.5 * u, y - 1.0 * u), 0.2 * u, 0.2 * u);
    p.drawEllipse(QPointF(x + 0.7 * u, y - 1.0 * u), 0.2 * u, 0.2 * u);
}

void drawHorse(QPainter& p, int w, int h, double t)
{
    const double ground = h * 0.75;
    drawLandscape(p, w, h, ground, QColor(150, 190, 80), t);
    // Fence posts.
    p.setBrush(QColor(160, 120, 80));
    for (int i = 0; i < 10; ++i)
        p.drawRect(QRectF(w * 0.1 * i, ground - h * 0.12, h * 0.015, h * 0.12));
    p.fillRect(QRectF(0, ground - h * 0.1, w, h * 0.012), QColor(160, 120, 80));
    const double u = h * 0.045;
    const double x = w * 0.05 + t * w * 0.72;
    // The gallop makes 25 cycles per take. The absolute sine lifts the body by up to 0.4u, twice
    // per cycle and never below the resting height.
    const double gallop = t * 50 * kPi;
    const double y = ground - 2.4 * u - std::fabs(std::sin(gallop)) * 0.4 * u;
    p.setBrush(QColor(140, 80, 40));
    p.setPen(QPen(QColor(140, 80, 40), 0.45 * u, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 4; ++k) {
        // Legs 0 and 1 stand under the rump and legs 2 and 3 under the chest, each pair 0.4u
        // apart. The swings of successive legs are a quarter cycle apart.
        const double hx = x + (k < 2 ? 0.5 : 2.9) * u + (k % 2) * 0.4 * u;
        const double swing = std::sin(gallop + k * kPi / 2) * 0.9 * u;
        p.drawLine(QPointF(hx, y + 0.5 * u), QPointF(hx + swing, ground));
    }
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(x, y - 0.8 * u, 3.8 * u, 1.7 * u));
    QPainterPath neck;
    neck.moveTo(x + 3.2 * u, y - 0.4 * u);
    neck.lineTo(x + 4.3 * u, y - 2.3 * u);
    neck.lineTo(x + 5.3 * u, y - 1.8 * u);
    neck.lineTo(x + 3.9 * u, y + 0.2 * u);
    neck.closeSubpath();
    p.drawPath(neck);
    p.setBrush(QColor(60, 30, 10));
    // The tail behind the rump moves up and down with the gallop.
    p.drawEllipse(QPointF(x - 0.2 * u, y - 0.2 * u + std::sin(gallop) * 0.3 * u), 0.6 * u, 0.25 * u);
    p.drawRect(QRectF(x + 3.9 * u, y - 2.4 * u, 0.6 * u, 1.2 * u));
}

void drawSandYacht(QPainter& p, int w, int h, double t)
{
    const double ground = h * 0.65;
    drawLandscape(p, w, h, ground, QColor(235, 210, 150), t);
    p.fillRect(QRectF(0, ground - h * 0.04, w, h * 0.04), QColor(40, 110, 190));
    const double u = h * 0.05;
    const double x = w * 0.04 + t * w * 0.74;
    const double y = ground + h * 0.18;
    p.setPen(QPen(QColor(80, 60, 40), 0.25 * u));
    p.drawLine(QPointF(x, y - 0.5 * u), QPointF(x + 4 * u, y - 0.5 * u));
    p.drawLine(QPointF(x + 2 * u, y - 0.5 * u), QPointF(x + 2 * u, y - 5 * u));
    p.setPen(Qt::NoPen);
    QPainterPath sail;
    sail.moveTo(x + 2.2 * u, y - 4.9 * u);
    sail.lineTo(x + 2.2 * u, y - 0.9 * u);
    // The sail's tip moves back and forth 15 times per take.
    sail.lineTo(x + 4.6 * u + std::sin(t * 30 * kPi) * 0.2 * u, y - 1.1 * u);
    sail.closeSubpath();
    p.setBrush(QColor(250, 90, 60));
    p.drawPath(sail);
    p.setBrush(Qt::black);
    const double r = 0.45 * u;
    p.drawEllipse(QPointF(x + 0.3 * u, y), r, r);
    p.drawEllipse(QPointF(x + 3.7 * u, y), r, r);
    // Sand blown up behind the wheels.
    p.setBrush(QColor(210, 180, 120, 160));
    for (int k = 0; k < 3; ++k)
        p.drawEllipse(QPointF(x - (0.6 + k * 0.6) * u, y - std::fmod(t * 60 + k * 0.3, 1.0) * u), 0.3 * u, 0.2 * u);
}

} // namespace

QImage drawAnimationScene(int animation, int frame, int frameCount, int width, int height)
{
    // The image is filled white first, and every scene then paints sky and ground over the whole
    // picture.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // t runs from 0 at frame 0 to 1 at the last frame; for example, frame 3 of 7 gives 3/6 = 0.5.
    // With one frame or none, t is 1, which shows the finished state and avoids a division by
    // zero.
    const double t = frameCount > 1 ? static_cast<double>(frame) / (frameCount - 1) : 1.0;
    switch (animation) {
    case 0: drawLocomotive(p, width, height, t); break;
    case 1: drawCar(p, width, height, t); break;
    case 2: drawSnake(p, width, height, t); break;
    case 3: drawBee(p, width, height, t); break;
    case 4: drawShip(p, width, height, t); break;
    case 5: drawFrog(p, width, height, t); break;
    case 6: drawHorse(p, width, height, t); break;
    // Any other number, negative ones included, draws the sand yacht.
    default: drawSandYacht(p, width, height, t); break;
    }
    // The bar and the caption are drawn last so that they stay on top of the scene.
    drawProgress(p, width, height, t);
    drawLabel(p, width, height);
    return image;
}

} // namespace tiravel
