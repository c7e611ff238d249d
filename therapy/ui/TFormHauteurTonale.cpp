/*
 * Runs the voice-pitch exercise. While Start is down, each analysed buffer adds a point to the
 * PitchTrace, which is painted onto the PaintBox image as a coloured disc joined to the previous
 * one. The points sit over ten shaded bands, a frequency grid and a white reference shape. A full
 * redraw always runs ClearSpace, then DrawGrid, then DrawReference. Every change of scale, shape,
 * pitch, duration or speed goes through ClearSpace, which also empties the trace. The chrono timer
 * feeds the trace the clock time and the speed, and stopExercise is the one path that stops the
 * timer, the button and the recorder together.
 */
#include "TFormHauteurTonale.h"

#include "core/NumberFormat.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/WindowContext.h"
#include "platform/Clock.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace tiravel {

namespace {

// Trace colour for radio id 0; id 1, the patient, uses the next constant.
constexpr QRgb kTherapistColor = qRgb(255, 0, 0);
constexpr QRgb kPatientColor = qRgb(255, 255, 0);
// Full scale in Hz for each ComboFreq index, in the order of its items; geometry() clamps the
// index to 0..2 before reading it.
constexpr int kFullScales[3] = {1000, 500, 250};

// Band i of 1..10 lightens by 10 per step, from (64, 110, 106) at i = 1, the PaintBox's own
// background, to (64, 200, 196) at i = 10.
QColor bandColor(int i)
{
    return QColor(64, 100 + 10 * i, 96 + 10 * i);
}

// Shape captions in French, English and Spanish, in the same order as the combo items, which
// DrawReference casts to ReferenceShape; item 0 is the no-shape entry.
constexpr TriText kShapeItems[kReferenceShapeCount] = {
    {"Aucun", "None", "No"}, {"Plat", "Flat", "Plano"},
    {"Carré S", "Square S", "Rectángulo S"}, {"Carré M", "Square M", "Rectángulo M"},
    {"Carré L", "Square L", "Rectángulo L"}, {"Carré XL", "Square XL", "Rectángulo XL"},
    {"Triangle S", "Triangle S", "Triángulo S"}, {"Triangle M", "Triangle M", "Triángulo M"},
    {"Triangle L", "Triangle L", "Triángulo L"}, {"Triangle XL", "Triangle XL", "Triángulo XL"},
    {"Escalier S", "Stairs S", "Escalera S"}, {"Escalier M", "Stairs M", "Escalera M"},
    {"Escalier L", "Stairs L", "Escalera L"}, {"Escalier XL", "Stairs XL", "Escalera XL"},
};

} // namespace

// Builds the controls only: captions come in FormCreate, so the shape combo gets empty items that
// are renamed in place.
TFormHauteurTonale::TFormHauteurTonale(const WindowContext& context)
    : ToolWindow(context, "FormHauteurTonale", {"Hauteur tonale", "Voice Pitch", "REEDUCACION - Altura tonal"})
    , sbStart_(new QToolButton(this))
    , sbClearSpace_(new QPushButton(this))
    , sbHelp_(new QPushButton(this))
    , radioSelect_(new QButtonGroup(this))
    , comboFreq_(new QComboBox(this))
    , comboPitch_(new QComboBox(this))
    , comboShape_(new QComboBox(this))
    , editDuration_(new QLineEdit(this))
    , trackSpeed_(new QSlider(Qt::Horizontal, this))
    , trackBarHT_(new QSlider(Qt::Horizontal, this))
    , labelF0_(new QLabel(this))
    , labelStart_(new QLabel(this))
    , labelSpeed_(new QLabel(this))
    , labelNoise_(new QLabel(this))
    , paintHauteur_(new PaintBox(this, "PaintHauteur", qRgb(64, 110, 106)))
    , chrono_(new QTimer(this))
    , timerRedraw_(new QTimer(this))
{
    sbStart_->setObjectName("sbStart");
    sbStart_->setCheckable(true);
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(this);
        radioSelect_->addButton(radio, i);
    }
    radioSelect_->button(0)->setChecked(true);
    for (const char* item : {"1000 Hz", "500 Hz", "250 Hz"})
        comboFreq_->addItem(item);
    // Index 1 makes 500 Hz the initial full scale.
    comboFreq_->setCurrentIndex(1);
    for (const char* item : {"500", "400", "350", "300", "250", "200", "175", "150", "125", "100"})
        comboPitch_->addItem(item);
    // Editable, so any pitch can be typed; each text change clears and redraws through
    // currentTextChanged.
    comboPitch_->setEditable(true);
    comboShape_->setObjectName("ComboShape");
    for (int i = 0; i < kReferenceShapeCount; ++i)
        comboShape_->addItem(QString());
    trackSpeed_->setRange(1, 10);
    trackSpeed_->setValue(5);
    trackBarHT_->setRange(0, 10);
    // chrono_ ticks at the trace's own period, while timerRedraw_ fires once, 500 ms after
    // prepareOptions.
    chrono_->setInterval(static_cast<int>(PitchTrace::kChronoMs));
    timerRedraw_->setSingleShot(true);
    timerRedraw_->setInterval(500);

    auto* controls = new QHBoxLayout;
    controls->addWidget(sbStart_);
    controls->addWidget(sbClearSpace_);
    controls->addWidget(radioSelect_->button(0));
    controls->addWidget(radioSelect_->button(1));
    controls->addWidget(comboFreq_);
    controls->addWidget(comboShape_);
    controls->addWidget(comboPitch_);
    controls->addWidget(editDuration_);
    controls->addWidget(labelSpeed_);
    controls->addWidget(trackSpeed_);
    controls->addWidget(labelNoise_);
    controls->addWidget(trackBarHT_);
    controls->addWidget(sbHelp_);
    body().addLayout(controls);
    auto* readouts = new QHBoxLayout;
    readouts->addWidget(labelF0_);
    readouts->addWidget(labelStart_, 1);
    body().addLayout(readouts);
    body().addWidget(paintHauteur_, 1);

    connect(sbStart_, &QToolButton::clicked, this, &TFormHauteurTonale::sbStartClick);
    connect(sbClearSpace_, &QPushButton::clicked, this, &TFormHauteurTonale::sbClearSpaceClick);
    connect(sbHelp_, &QPushButton::clicked, this, &TFormHauteurTonale::sbHelpClick);
    connect(radioSelect_, &QButtonGroup::idClicked, this, &TFormHauteurTonale::RadioSelectClick);
    // Scale, pitch, shape, duration and speed all end in ClearSpace, because the grid and the
    // reference depend on them.
    connect(comboFreq_, &QComboBox::activated, this, &TFormHauteurTonale::ComboFreqChange);
    connect(comboPitch_, &QComboBox::currentTextChanged, this, &TFormHauteurTonale::ClearSpace);
    connect(comboShape_, &QComboBox::activated, this, &TFormHauteurTonale::ComboShapeChange);
    connect(editDuration_, &QLineEdit::editingFinished, this, &TFormHauteurTonale::ClearSpace);
    connect(trackSpeed_, &QSlider::valueChanged, this, &TFormHauteurTonale::TrackSpeedChange);
    connect(trackBarHT_, &QSlider::valueChanged, this, &TFormHauteurTonale::TrackBarHTChange);
    connect(chrono_, &QTimer::timeout, this, &TFormHauteurTonale::ChronoTimer);
    connect(timerRedraw_, &QTimer::timeout, this, &TFormHauteurTonale::TimerRedrawTimer);
}

void TFormHauteurTonale::FormCreate()
{
    ToolWindow::FormCreate();
    sbStart_->setText(text3("Démarrer", "Start", "Iniciar"));
    sbStart_->setToolTip(text3("Démarrer la visulation de la hauteur tonale", "Start displaying the voice pitch",
        "Iniciar la visualización de la altura tonal"));
    sbClearSpace_->setText(text3("Tout effacer", "Erase all", "Borrar todo"));
    sbHelp_->setText(languageText(kTextHelp));
    radioSelect_->button(0)->setText(languageText(6));
    radioSelect_->button(1)->setText(languageText(kTextPatient));
    for (int i = 0; i < kReferenceShapeCount; ++i)
        comboShape_->setItemText(i, text3(kShapeItems[i]));
    comboShape_->setCurrentIndex(0);
    comboPitch_->setCurrentText("250");
    editDuration_->setText("1.0");
    // Pitch and duration start disabled because the shape starts at item 0; ComboShapeChange
    // enables them for any other shape.
    comboPitch_->setEnabled(false);
    editDuration_->setEnabled(false);
    labelSpeed_->setText(text3("Vitesse", "Speed", "Velocidad"));
    labelNoise_->setText(languageText(23));
    trackBarHT_->setToolTip(languageText(24));
    labelStart_->setText(text3("Cliquer Démarrer puis parler", "Click Start, then speak", "Pulse Iniciar y hable"));
}

void TFormHauteurTonale::prepareOptions()
{
    trace_.fillHistory(100);
    trackBarHT_->setValue(state().trackBars.noisePosition);
    // setValue emits valueChanged only when the position really changes, so the threshold is also
    // computed here for a stored position equal to the current one.
    noiseThreshold_ = noiseThresholdOf(trackBarHT_->value());
    // The full redraw is left to the single-shot timer, 500 ms later.
    timerRedraw_->start();
}

void TFormHauteurTonale::layoutControls()
{
    // A new size starts a fresh background; the same size keeps the trace.
    if (paintHauteur_->syncImageSize())
        ClearSpace();
}

PitchGeometry TFormHauteurTonale::geometry() const
{
    const QImage& image = paintHauteur_->image();
    // An empty combo gives index -1, which the clamp turns into 0, a 1000 Hz scale; index 1 gives
    // 500 Hz.
    return PitchGeometry(image.width(), image.height(), kFullScales[std::clamp(comboFreq_->currentIndex(), 0, 2)]);
}

void TFormHauteurTonale::UpdateF0RealTime(double maxDb)
{
    AnalysisState& analysis = state().analysis();
    QString readout = "F0=" + QString::fromStdString(fixedText(analysis.localF0, 4, 0));
    // The dB part is shown only for a positive level.
    if (analysis.localDb > 0)
        readout += ", dB=" + QString::fromStdString(fixedText(analysis.localDb, 4, 1));
    labelF0_->setText(readout);

    // From F0, energy and noise threshold the trace decides whether this point is joined to the
    // last one, whether it gets a disc, and whether it is voiced.
    const PitchPoint point = trace_.addPoint(analysis.localF0, maxDb, noiseThreshold_, geometry());
    QPainter p(&paintHauteur_->image());
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = radioSelect_->checkedId() == 0 ? QColor(kTherapistColor) : QColor(kPatientColor);
    if (point.joined) {
        p.setPen(QPen(colour, 2));
        // The line ends at the top of the new disc (y minus its half size), not at its centre.
        p.drawLine(point.fromX, point.fromY, point.x, point.y - point.halfSize);
    }
    if (point.disc) {
        p.setPen(Qt::NoPen);
        // Unvoiced points are grey, whoever is speaking.
        p.setBrush(point.voiced ? colour : QColor(Qt::gray));
        p.drawEllipse(QRect(point.x - point.halfSize, point.y - point.halfSize, 2 * point.halfSize, 2 * point.halfSize));
    }
    paintHauteur_->update();
}

void TFormHauteurTonale::sbStartClick()
{
    trace_.setDots(true);
    if (sbStart_->isChecked()) {
        trace_.start(context().clock.nowMs());
        chrono_->start();
        // Set before the recorder is activated, so the mode is already in place when the first
        // buffer is analysed.
        state().analysis().toolMode = kModeHauteurTonale;
        context().analysis.LiveAudioRecorderActivate();
        labelStart_->hide();
        // The grid and reference are drawn over the current image without clearing it, so points
        // already on the picture stay visible.
        DrawGrid();
    } else {
        stopExercise();
    }
}

// Unchecks the button itself, since help and close call this while Start is still down.
void TFormHauteurTonale::stopExercise()
{
    chrono_->stop();
    sbStart_->setChecked(false);
    context().analysis.LiveAudioRecorderDeActivate();
    labelStart_->show();
    trace_.stop();
}

void TFormHauteurTonale::ChronoTimer()
{
    // The speed slider value (1..10) goes with each tick; moving the slider also clears the
    // picture.
    trace_.chronoTick(context().clock.nowMs(), trackSpeed_->value());
}

void TFormHauteurTonale::ClearSpace()
{
    trace_.clear();
    QImage& image = paintHauteur_->image();
    // FormCreate's choices (pitch, duration) come before the first layout:
    // nothing to paint yet, the layout clears the new image (FormResize).
    if (image.isNull())
        return;
    QPainter p(&image);
    // Ten bands of height/10 rows, the last taking the remainder: for a 305-row image h is 30,
    // bands 1..9 are 30 rows each and band 10 covers rows 270..304.
    const int h = image.height() / 10;
    for (int i = 1; i <= 10; ++i)
        p.fillRect(0, (i - 1) * h, image.width(), h + (i == 10 ? image.height() - 10 * h : 0), bandColor(i));
    // This painter must end before DrawGrid opens its own on the same image, since Qt allows only
    // one active painter per device.
    p.end();
    DrawGrid();
}

void TFormHauteurTonale::DrawGrid()
{
    const PitchGeometry g = geometry();
    QImage& image = paintHauteur_->image();
    QPainter p(&image);
    QFont small = p.font();
    small.setPixelSize(11);
    p.setFont(small);
    for (int i = 1; i <= 10; ++i) {
        // Ten lines at tenths of the full scale: with 500 Hz they are 50, 100, ... 500 Hz, each
        // placed by rowOf.
        const int hz = static_cast<int>(std::nearbyint(g.fullScaleHz / 10.0 * i));
        const int y = g.rowOf(hz);
        p.setPen(QColor(0x49, 0x93, 0x00));
        p.drawLine(0, y, g.width, y);
        p.setPen(Qt::white);
        // Each label sits in a filled 60x14 box whose bottom is 6 pixels above its line.
        p.fillRect(QRect(10, y - 20, 60, 14), bandColor(i));
        p.drawText(QRect(10, y - 20, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::number(hz) + " Hz");
    }
    p.setPen(Qt::yellow);
    p.drawText(g.width - 50, g.height - 30, languageText(kTextFrequency));
    QFont big = p.font();
    big.setPixelSize(16);
    p.setFont(big);
    p.setPen(Qt::white);
    p.drawText(100, g.height - 30, text3("Graves", "Low pitch", "Graves"));
    p.drawText(100, 20, text3("Aigus", "High pitch", "Agudos"));
    // Ended before DrawReference paints on the same image.
    p.end();
    DrawReference();
    paintHauteur_->update();
}

void TFormHauteurTonale::DrawReference()
{
    // The combo index is cast straight to ReferenceShape, so its items must stay in that enum's
    // order.
    const auto shape = static_cast<ReferenceShape>(comboShape_->currentIndex());
    const std::string pitch = comboPitch_->currentText().toStdString();
    const std::string period = editDuration_->text().toStdString();
    // The typed pitch and duration are read again from their texts on every redraw.
    const auto pieces = referenceShape(shape, readShapePitch(pitch.c_str()), readShapePeriod(period.c_str()), geometry());
    QPainter p(&paintHauteur_->image());
    // Drawn thick: the white line with a grey copy up-left and a light grey one down-right.
    const std::pair<QColor, int> copies[] = {{Qt::gray, -1}, {QColor(0xE0, 0xE0, 0xE0), 1}, {Qt::white, 0}};
    // White is drawn last, so it lies over both offset copies.
    for (const auto& [colour, offset] : copies) {
        p.setPen(QPen(colour, 2));
        for (const ShapeSegment& s : pieces)
            p.drawLine(s.x1 + offset, s.y1 + offset, s.x2 + offset, s.y2 + offset);
    }
}

void TFormHauteurTonale::ComboFreqChange()
{
    ClearSpace();
}

void TFormHauteurTonale::ComboShapeChange()
{
    // Index 0 is the no-shape item; any other shape enables its pitch and duration fields.
    const bool repeating = comboShape_->currentIndex() > 0;
    comboPitch_->setEnabled(repeating);
    editDuration_->setEnabled(repeating);
    ClearSpace();
}

void TFormHauteurTonale::RadioSelectClick()
{
    // The picture is not cleared: only the trace's column restarts, and the other speaker's points
    // stay.
    trace_.restartColumn();
}

void TFormHauteurTonale::TrackBarHTChange()
{
    // Stored in shared state, from which prepareOptions restores it the next time.
    state().trackBars.noisePosition = trackBarHT_->value();
    noiseThreshold_ = noiseThresholdOf(trackBarHT_->value());
}

void TFormHauteurTonale::sbHelpClick()
{
    if (sbStart_->isChecked())
        stopExercise();
    context().folders.openHelp("reeducation.htm");
}

void TFormHauteurTonale::closeEvent(QCloseEvent* event)
{
    // Stops the timer and recorder before the base class handles the close.
    if (sbStart_->isChecked())
        stopExercise();
    ToolWindow::closeEvent(event);
}

} // namespace tiravel
