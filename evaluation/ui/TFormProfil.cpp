/*
 * Phonetogram window: it plots voice frames as discs on a frequency-versus-level chart, one colour
 * per slot, from a live microphone take, from a WAV file analysed on the spot or after the
 * recorder. profile_ keeps the counts per bin, level and slot; AddToProfil feeds one energy and F0
 * pair into it and DrawProfilRealTime plots the cell last touched, while DrawProfil repaints the
 * whole chart from the counts. Redraws after resizing or option changes are deferred: callers set
 * redrawRequest_ and start timerRepaint_, whose handler stops it and redraws once. analysing_
 * marks a file analysis in progress, during which slot, load, recorder and clear clicks are
 * refused.
 */
#include "TFormProfil.h"

#include "HelpText.h"
#include "audio/SoundRecorder.h"
#include "audio/WavReader.h"
#include "analysis/LoadedSoundAnalysis.h"
#include "core/NumberFormat.h"
#include "evaluation/spectrum/RecordingNames.h"
#include "evaluation/spectrum/SoundFileState.h"
#include "evaluation/spectrum/SpectrumResults.h"
#include "patient/BeforeAfterRecordings.h"
#include "patient/PatientDocument.h"
#include "platform/SoundPlayer.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/Navigator.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/ShortDates.h"
#include "shell/ui/WindowContext.h"
#include "shell/ui/WindowPresenter.h"
#include "therapy/PitchTrace.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

namespace tiravel {

namespace {

// Colour of the chart, and the fill a full DrawProfil starts from.
constexpr QRgb kBackground = qRgb(0xFC, 0xF2, 0xCF);
constexpr QColor kScaleGrey(0x20, 0x20, 0x20);

struct PianoKey {
    const char* name;   // the key's caption, French note names
    const char* file;   // in the piano folder
    double hz;          // where the key sits over the frequency axis
    // Pixels added to plot.x(hz) when placePianoKeys moves the 44-pixel-wide key over the axis.
    std::int32_t offset;
};
// Sized by TFormProfil::kPianoKeys; the constructor, FormCreate, placePianoKeys and pianoKeyClick
// index it up to that count.
constexpr PianoKey kPianoNotes[TFormProfil::kPianoKeys] = {
    {"Do2", "PianoDo2.WAV", 131, -32}, {"Mi2", "PianoMi2.WAV", 165, -22}, {"Sol2", "PianoSol2.WAV", 196, -12},
    {"Do3", "PianoDo3.WAV", 262, -22}, {"Mi3", "PianoMi3.WAV", 330, -22}, {"Sol3", "PianoSol3.WAV", 392, -22},
    {"Do4", "PianoDo4.WAV", 524, -22}, {"Mi4", "PianoMi4.WAV", 660, -22}, {"Sol4", "PianoSol4.WAV", 784, -22},
};

// emptySlotCaption adds a space only when the word lacks one, so "Couleur" gives "Couleur 3" and
// "Color " gives "Color 3"; sbClearSpaceClick also passes the word to slotAfterClearing.
constexpr TriText kEmptySlotWord {"Couleur", "Color ", "Colores "};
constexpr TriText kLiveTakeText {"Temps réel", "Real-time", "Tiempo real"};
// Indexed by (v − 5) / 20 for the levels 5, 25, 45 and 65 in drawScales, giving 0 to 3.
constexpr TriText kVoiceTypes[4] = {{"Murmurée", "Whisper", "Murmurada"}, {"Convers.", "Speech", "Conversac."},
    {"Impliquée", "Projected ", "Implicada "}, {"Appel", "Call voice", "De llamada"}};

// Help memo texts, one entry per line, joined with joinLines in FormCreate for the current
// language.
const char* const kFrenchHelp[] = {
    "Expliquez clairement à votre patient qu’il doit faire des sirènes montantes et descendantes sur le son [ou] en "
    "essayant de monter le plus haut puis descendre et le plus bas possible.",
    "D’abord à intensité normale, puis le plus fort possible, puis le plus faible possible afin d’élargir le plus "
    "possible l’aire dynamique vocale.",
    "Il est aussi possible de dessiner le phonétogramme en procédant note à note.",
    "Vous pouvez aussi enregistrer séparément le /a/ impliqué, la sirène /normale/faible/forte/, la voix "
    "conversationnelle et la voix d’appel, puis lire chaque fichier en sélectionnant une couleur différente",
};
const char* const kEnglishHelp[] = {
    "Explain clearly to your patient he should produce sirens from the highest and lowest possible pitch.",
    "First normal intensity, then the strongest possible then finally the lowest possible intensity in order to "
    "cover the whole dynamic vocal range.",
    "It is also possible to draw the phonetogram one note after the other, using the piano, for patient who are "
    "uncomforable with sirens.",
    "You can also record in separate sound files the sustained vowel /a/, the sirens at varying intensity, "
    "conversational voice and calling voice.",
    "Then, select a different color for each file you read. So you get the full dynamic voice of the patient with "
    "different colors depending on the voice samples.",
};
const char* const kSpanishHelp[] = {
    "Explique claramente al paciente que debe hacer sirenas ascendentes y descendentes sobre el sonido [u], subiendo "
    "lo más alto posible y bajando lo más bajo posible.",
    "Primero con intensidad normal, luego lo más fuerte posible y por último lo más suave posible, para cubrir toda "
    "el área dinámica vocal.",
    "También se puede dibujar el fonetograma nota por nota con el piano.",
    "Puede grabar por separado la /a/ sostenida, las sirenas de intensidad variable, la voz de conversación y la voz "
    "de llamada, y leer cada archivo con un color diferente.",
};

// Converts the Rgb values of slotColour and cellColour for Qt pens and brushes.
QColor qColorOf(Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Lets the window repaint and its timers run while a file is analysed.
class WindowProgress final : public ProgressSink {
public:
    // Processing events keeps the window painting and the wait label blinking during analysis; it
    // also delivers clicks mid-analysis, which is why the handlers check analysing_.
    void advance() override { QApplication::processEvents(); }
    void processMessages() override { QApplication::processEvents(); }
};

} // namespace

// Every child widget and timer is parented to the window, so Qt deletes them along with it.
TFormProfil::TFormProfil(const WindowContext& context)
    : ToolWindow(context, "FormProfil", {"Phonétogramme", "Phonetogram", "Fonetograma"})
    , sbEnergyOn_(new QToolButton(this))
    , slots_(new QButtonGroup(this))
    , sbLoad_(new QPushButton(this))
    , sbRecorder_(new QPushButton(this))
    , sbClearSpace_(new QPushButton(this))
    , sbPlay_(new QPushButton(this))
    , sbPatient_(new QPushButton(this))
    , sbHelp_(new QPushButton(this))
    , comboRepere_(new QComboBox(this))
    , trackBarProfil_(new QSlider(Qt::Horizontal, this))
    , labelNoise_(new QLabel(this))
    , labelADV_(new QLabel(this))
    , labelDb_(new QLabel(this))
    , labelWait_(new QLabel(this))
    , pianoRow_(new QWidget(this))
    , memoPhonetogram_(new QPlainTextEdit(this))
    , paintProfil_(new PaintBox(this, "PaintProfil", kBackground))
    , paintPalette_(new PaintBox(this, "PaintPalette", qRgb(255, 255, 255)))
    , timerRepaint_(new QTimer(this))
    , timerWait_(new QTimer(this))
{
    sbEnergyOn_->setObjectName("sbEnergyOn");
    sbEnergyOn_->setCheckable(true);
    sbEnergyOn_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    sbEnergyOn_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Slot buttons carry ids 1..kSlots, the same numbers profile_ uses, and idClicked passes the
    // id to sbFileClick; the event filter catches double-clicks.
    for (std::int32_t slot = 1; slot <= VoiceProfile::kSlots; ++slot) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        button->installEventFilter(this);
        slots_->addButton(button, slot);
    }
    slots_->setExclusive(true);
    slots_->button(1)->setChecked(true);
    for (std::size_t i = 0; i < kPianoKeys; ++i) {
        pianoKeys_[i] = new QPushButton(kPianoNotes[i].name, pianoRow_);
        pianoKeys_[i]->setFixedSize(44, 24);
    }
    pianoRow_->setFixedHeight(26);
    // Four empty items whose texts FormCreate sets; selectComboForCategory and ComboRepereChange
    // translate between item index and voice category.
    for (int i = 0; i < 4; ++i)
        comboRepere_->addItem(QString());
    trackBarProfil_->setRange(0, 10);
    trackBarProfil_->setValue(5);
    labelWait_->hide();
    QFont bold = labelWait_->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    labelWait_->setFont(bold);
    labelDb_->hide();
    sbPlay_->setEnabled(false);
    memoPhonetogram_->setReadOnly(true);
    memoPhonetogram_->setMaximumHeight(80);
    paintPalette_->setBoxSize(152, 30);
    // The deferred full redraw runs 500 ms after the last timerRepaint_ start; timerWait_ blinks
    // the wait label every 300 ms.
    timerRepaint_->setInterval(500);
    timerWait_->setInterval(300);
    buildLayout();

    connect(sbEnergyOn_, &QToolButton::clicked, this, &TFormProfil::sbEnergyOnClick);
    connect(slots_, &QButtonGroup::idClicked, this, &TFormProfil::sbFileClick);
    connect(sbLoad_, &QPushButton::clicked, this, &TFormProfil::sbLoadClick);
    connect(sbRecorder_, &QPushButton::clicked, this, &TFormProfil::sbRecorderClick);
    connect(sbClearSpace_, &QPushButton::clicked, this, &TFormProfil::sbClearSpaceClick);
    connect(sbPlay_, &QPushButton::clicked, this, &TFormProfil::sbPlayClick);
    connect(sbPatient_, &QPushButton::clicked, this, &TFormProfil::sbPatientClick);
    connect(sbHelp_, &QPushButton::clicked, this, &TFormProfil::sbHelpClick);
    // activated fires only on the user's choice, not on setCurrentIndex, so selectComboForCategory
    // does not trigger a redraw.
    connect(comboRepere_, &QComboBox::activated, this, &TFormProfil::ComboRepereChange);
    // valueChanged fires for programmatic changes as well, hence the signal blocker in
    // prepareOptions.
    connect(trackBarProfil_, &QSlider::valueChanged, this, &TFormProfil::TrackBarProfilChange);
    for (std::size_t i = 0; i < kPianoKeys; ++i)
        connect(pianoKeys_[i], &QPushButton::clicked, this, [this, i] { pianoKeyClick(static_cast<std::int32_t>(i)); });
    connect(timerRepaint_, &QTimer::timeout, this, &TFormProfil::TimerRepaintTimer);
    connect(timerWait_, &QTimer::timeout, this, &TFormProfil::TimerWaitTimer);
}

void TFormProfil::buildLayout()
{
    auto* controls = new QHBoxLayout;
    controls->addWidget(sbEnergyOn_);
    for (QAbstractButton* b : slots_->buttons())
        controls->addWidget(b);
    controls->addWidget(paintPalette_);
    body().addLayout(controls);
    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {sbLoad_, sbRecorder_, sbPlay_, sbClearSpace_, comboRepere_,
             labelNoise_, trackBarProfil_, sbPatient_, sbHelp_})
        tools->addWidget(w);
    tools->addStretch(1);
    tools->addWidget(labelWait_);
    tools->addWidget(labelADV_);
    tools->addWidget(labelDb_);
    body().addLayout(tools);
    body().addWidget(pianoRow_);
    body().addWidget(paintProfil_, 1);
    body().addWidget(memoPhonetogram_);
}

void TFormProfil::FormCreate()
{
    ToolWindow::FormCreate();
    sbEnergyOn_->setText(text3("Microphone", "Microphone", "Micrófono"));
    sbEnergyOn_->setToolTip(text3("Dessiner le phonétogramme de la voix en direct", "Draw the phonetogram of the live voice",
        "Dibujar el fonetograma de la voz en directo"));
    sbLoad_->setText(languageText(26));
    sbLoad_->setToolTip(languageText(27));
    sbRecorder_->setText(text3("Enregistreur", "Recorder", "Grabadora"));
    sbClearSpace_->setText(text3("Tout effacer", "Erase all", "Borrar todo"));
    sbPlay_->setText(text3("Écouter", "Play", "Escuchar"));
    sbPatient_->setText(languageText(kTextPatient));
    sbHelp_->setText(languageText(kTextHelp));
    labelNoise_->setText(languageText(23));
    trackBarProfil_->setToolTip(languageText(24));
    // English names the references with the language table's woman, man and child.
    const bool english = language() == Language::English;
    comboRepere_->setItemText(0, english ? languageText(3) + " pitchmarks" : text3("Repère femme", "", "Referencia Mujeres"));
    comboRepere_->setItemText(1, english ? languageText(1) + " pitchmarks" : text3("Repère homme", "", "Referencia Hombres"));
    comboRepere_->setItemText(2, english ? languageText(4) + " pitchmarks" : text3("Repère enfant", "", "Referencia Niños"));
    // Item 3 shows no reference contour.
    comboRepere_->setItemText(3, text3("Sans repère", "No pitchmark", "Sin puntos de referencia"));
    selectComboForCategory();
    for (std::size_t i = 0; i < kPianoKeys; ++i)
        pianoKeys_[i]->setToolTip(QString::fromUtf8(kPianoNotes[i].name) + " (" + QString::number(kPianoNotes[i].hz) + " Hz)");
    labelWait_->setText(text3("Un moment SVP", "One moment please", "Un momento por favor"));
    switch (language()) {
    case Language::English: memoPhonetogram_->setPlainText(joinLines(kEnglishHelp)); break;
    case Language::Spanish: memoPhonetogram_->setPlainText(joinLines(kSpanishHelp)); break;
    case Language::French: memoPhonetogram_->setPlainText(joinLines(kFrenchHelp)); break;
    }
    labelDb_->setVisible(state().expertMode);
    // Clears every slot, selects slot 1 and asks for a redraw, which waits for the repaint timer.
    ClearFilenames();
    profile_.clearAll();
    profile_.setCurrentSlot(1);
    slots_->button(1)->setChecked(true);
    redrawRequest_ = true;
}

QString TFormProfil::emptySlotCaption(std::int32_t slot) const
{
    const QString word = text3(kEmptySlotWord);
    return word + (word.endsWith(' ') ? "" : " ") + QString::number(slot);
}

QString TFormProfil::shortName(const QString& name)
{
    // Captions are cut to 28 characters to fit the slot buttons.
    return name.left(28);
}

QPushButton& TFormProfil::sbFile(std::int32_t slot) const
{
    // The slot is clamped into 1..kSlots, so an out-of-range number reaches an end button rather
    // than a missing one.
    return *static_cast<QPushButton*>(slots_->button(std::clamp(slot, 1, VoiceProfile::kSlots)));
}

QPushButton& TFormProfil::pianoKey(std::int32_t key) const
{
    return *pianoKeys_[static_cast<std::size_t>(key)];
}

void TFormProfil::setSlotCaption(std::int32_t slot, const QString& caption, bool filled)
{
    QPushButton& button = sbFile(slot);
    button.setText(caption);
    QPalette palette = button.palette();
    // Filled slots show black captions and empty ones grey.
    palette.setColor(QPalette::ButtonText, filled ? QColor(Qt::black) : QColor(Qt::gray));
    button.setPalette(palette);
}

void TFormProfil::selectComboForCategory()
{
    // Category 1 selects item 0, category 0 item 1, category 2 item 2, and any other value "no
    // reference"; ComboRepereChange maps back with the same pairs.
    switch (state().analysis().voiceCategory) {
    case 1: comboRepere_->setCurrentIndex(0); break;
    case 0: comboRepere_->setCurrentIndex(1); break;
    case 2: comboRepere_->setCurrentIndex(2); break;
    default: comboRepere_->setCurrentIndex(3); break;
    }
}

double TFormProfil::noiseThreshold() const
{
    return noiseThresholdOf(state().trackBars.noisePosition);
}

void TFormProfil::prepareOptions()
{
    labelDb_->setVisible(state().expertMode);
    // Placeholder until DrawProfil writes a mean from the summary.
    labelDb_->setText("Average 0 dB");
    {
        // The blocker keeps this restore from running TrackBarProfilChange.
        const QSignalBlocker quiet(trackBarProfil_);
        trackBarProfil_->setValue(state().trackBars.noisePosition);
    }
    const std::string& loaded = context().soundFiles.currentSoundPath;
    // A sound loaded elsewhere becomes the current slot's caption and the Play path; with none,
    // every slot is cleared.
    if (!loaded.empty()) {
        lastSoundPath_ = loaded;
        const QString name = QString::fromStdString(std::filesystem::path(loaded).filename().string());
        setSlotCaption(profile_.currentSlot(), shortName(name), true);
    } else {
        profile_.clearAll();
        ClearFilenames();
        state().analysis().energyFrameCount = 1;
    }
    selectComboForCategory();
    redrawRequest_ = true;
    timerRepaint_->start();
    DrawPalette();
}

void TFormProfil::layoutControls()
{
    // The image follows the widget size first, then the keys are placed over the new plot width.
    paintProfil_->syncImageSize();
    placePianoKeys();
    redrawRequest_ = true;
    timerRepaint_->start();
}

void TFormProfil::placePianoKeys()
{
    const ProfilePlot plot(paintProfil_->width(), paintProfil_->height());
    for (std::size_t i = 0; i < kPianoKeys; ++i)
        pianoKeys_[i]->move(plot.x(kPianoNotes[i].hz) + kPianoNotes[i].offset, 1);
}

void TFormProfil::AddToProfil(double myEnergy, double myF0)
{
    // The profile bins the pair itself, using the current bin width and the slider's noise
    // threshold.
    profile_.AddToProfil(myEnergy, myF0, state().analysis().binWidth, noiseThreshold());
}

void TFormProfil::DrawProfilRealTime()
{
    const VoiceProfile::Cell& cell = profile_.lastCell();
    PlotProfil(cell.bin, cell.level, profile_.currentSlot());
    paintProfil_->update();
}

void TFormProfil::PlotProfil(std::int32_t myi, std::int32_t myj, std::int32_t myk)
{
    // Cells outside drawnCell and slots outside 1..kSlots are not drawn.
    if (!drawnCell(myi, myj) || myk < 1 || myk > VoiceProfile::kSlots)
        return;
    QImage& image = paintProfil_->image();
    if (image.isNull())
        return;
    const ProfilePlot plot(image.width(), image.height());
    const std::int32_t c = profile_.count(myi, myj, myk);
    // The disc radius grows from the cell count and image width, and its fill is the slot colour
    // shaded by the count through cellColour.
    const std::int32_t d = discRadius(c, image.width());
    // Bin index times binWidth gives the cell's frequency in Hz for the x axis.
    const std::int32_t x = plot.x(myi * state().analysis().binWidth);
    const std::int32_t y = plot.y(myj);
    QPainter p(&image);
    p.setPen(qColorOf(slotColour(myk)));
    p.setBrush(qColorOf(cellColour(slotColour(myk), c)));
    p.drawEllipse(QRect(x - d, y - d, 2 * d, 2 * d));
}

void TFormProfil::drawScales(QPainter& p, const ProfilePlot& plot)
{
    // Bands of the level scale from the bottom, with the voice types.
    std::int32_t previous = plot.y(-20);
    // Fills 5 dB bands from −20 to 70, each between this y and the one below; green and blue rise
    // with v, e.g. (64, 85, 81) at −15 and (64, 170, 166) at 70, within 0..255 across the range.
    for (std::int32_t v = -20; v <= 70; v += 5) {
        const std::int32_t y = plot.y(v);
        if (v > -20)
            p.fillRect(QRect(ProfilePlot::kLeft, y, plot.right - ProfilePlot::kLeft, previous - y),
                QColor(64, v + 100, v + 96));
        previous = y;
    }
    p.setPen(kScaleGrey);
    for (std::int32_t v = -20; v <= 70; v += 5) {
        const std::int32_t y = plot.y(v);
        if (v == 5 || v == 25 || v == 45 || v == 65)
            p.drawText(QRect(2, y - 8, ProfilePlot::kLeft - 4, 16), Qt::AlignLeft | Qt::AlignVCenter,
                text3(kVoiceTypes[(v - 5) / 20]));
        // Right-hand numbers every 10 from 0 to 70, shown as v + 20, so the scale reads 20 to 90.
        if (v >= 0 && v % 10 == 0)
            p.drawText(QRect(plot.right + 4, y - 8, 44, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::number(v + 20));
    }
    // Frequency ticks every 100 Hz until x passes the right edge of the plot.
    for (std::int32_t hz = 0; plot.x(hz) <= plot.right; hz += 100) {
        const std::int32_t x = plot.x(hz);
        p.drawLine(x, plot.bottom, x, plot.bottom + 5);
        p.drawText(QRect(x - 20, plot.bottom + 6, 40, 14), Qt::AlignCenter,
            QString::fromStdString(fixedText(hz, 3, 0)));
    }
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(ProfilePlot::kLeft, plot.bottom + 22, plot.right - ProfilePlot::kLeft, 16), Qt::AlignCenter,
        languageText(kTextFrequency) + " (Hz)");
    p.drawText(QRect(2, 4, 200, 16), Qt::AlignLeft, text3("Type de voix", "Type of voice", "Tipo de voz"));
    p.drawText(QRect(plot.right - 150, 4, 195, 16), Qt::AlignRight,
        text3("Puissance (dB)", "Power (dB)", "Potencia (dB)"));
    // Back to a plain font of the same family and size, so later text on this painter is not bold.
    p.setFont(QFont(bold.family(), bold.pointSize()));
}

void TFormProfil::drawContour(QPainter& p, const ProfilePlot& plot)
{
    // The contour follows the combo item and ends at the first point with hz 0 or at the end of
    // the table.
    const ReferenceContour& contour = referenceContour(comboRepere_->currentIndex());
    QPolygon maxima, minima;
    for (const ContourPoint& point : contour) {
        if (point.hz == 0)
            break;
        maxima << QPoint(plot.x(point.hz), plot.y(point.maximum - 50));
        minima << QPoint(plot.x(point.hz), plot.y(point.minimum - 50));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::red, 2));
    p.drawPolyline(maxima);
    p.setPen(QPen(Qt::yellow, 2));
    p.drawPolyline(minima);
}

void TFormProfil::DrawProfil(bool flag)
{
    QImage& image = paintProfil_->image();
    if (image.isNull())
        return;
    const ProfilePlot plot(image.width(), image.height());
    {
        QPainter p(&image);
        // With flag false the scales, contour and cells are drawn over the existing image without
        // clearing it.
        if (flag) {
            image.fill(kBackground);
            p.setPen(kScaleGrey);
            p.drawRect(QRect(ProfilePlot::kLeft, ProfilePlot::kTop, plot.right - ProfilePlot::kLeft,
                plot.bottom - ProfilePlot::kTop));
        }
        drawScales(p, plot);
        drawContour(p, plot);
    }
    // Bins 1..511 and levels 1..kLevels − 1 are replotted; bin 0 and level 0 never are.
    for (std::int32_t slot = 1; slot <= VoiceProfile::kSlots; ++slot)
        for (std::int32_t bin = 1; bin <= 511; ++bin)
            for (std::int32_t level = 1; level < VoiceProfile::kLevels; ++level)
                if (profile_.count(bin, level, slot) > 0)
                    PlotProfil(bin, level, slot);
    const VoiceProfile::Summary summary = profile_.summary();
    labelADV_->setText("ADV: " + QString::fromStdString(fixedText(summary.area, 4, 2)) + " %");
    // Without an average the label keeps its previous text.
    if (summary.hasAverage)
        labelDb_->setText(text3("Moyenne ", "Average ", "Medio ") + QString::fromStdString(fixedText(summary.averageDb, 3, 0))
            + "dB");
    paintProfil_->update();
}

void TFormProfil::DrawPalette()
{
    QImage& image = paintPalette_->image();
    if (image.isNull())
        return;
    image.fill(Qt::white);
    QPainter p(&image);
    const Rgb base = slotColour(profile_.currentSlot());
    // 101 strips of 1.5 px each, rounded with roundEven to fill about 152 px, match the 152-pixel
    // box; i = 3 gives x0 = roundEven(4.5) = 4 and x1 = 6, and the count passed runs from 0 to 20
    // in steps of 0.2.
    for (std::int32_t i = 0; i <= 100; ++i) {
        const std::int32_t x0 = roundEven(1.5 * i);
        const std::int32_t x1 = roundEven(1.5 * (i + 1));
        p.fillRect(QRect(x0, 0, x1 - x0, 30), qColorOf(cellColour(base, i / 5.0)));
    }
    paintPalette_->update();
}

void TFormProfil::ClearProfil(std::int32_t myPlane)
{
    profile_.clearSlot(myPlane);
    setSlotCaption(myPlane, emptySlotCaption(myPlane), false);
    // Only marks a redraw; callers that need the chart at once call DrawProfil themselves.
    redrawRequest_ = true;
}

void TFormProfil::ClearFilenames()
{
    for (std::int32_t slot = 1; slot <= VoiceProfile::kSlots; ++slot)
        setSlotCaption(slot, emptySlotCaption(slot), false);
}

void TFormProfil::sbEnergyOnClick()
{
    if (analysing_) {
        // During analysis the press is undone and the recorder is left as it was.
        sbEnergyOn_->setChecked(false);
        return;
    }
    if (sbEnergyOn_->isChecked()) {
        profile_.resetLastCell();
        DrawPalette();
        setSlotCaption(profile_.currentSlot(), shortName(text3(kLiveTakeText)), true);
        // The tool mode is set before the recorder starts, together with the "Real-time" caption
        // of the current slot.
        state().analysis().toolMode = kModeProfil;
        context().analysis.LiveAudioRecorderActivate();
    } else {
        context().analysis.LiveAudioRecorderDeActivate();
    }
}

void TFormProfil::stopLiveTake()
{
    sbEnergyOn_->setChecked(false);
    context().analysis.LiveAudioRecorderDeActivate();
}

void TFormProfil::sbFileClick(std::int32_t slot)
{
    if (analysing_) {
        // The exclusive group has already moved the check to the clicked button, so the current
        // slot's button is checked again.
        sbFile(profile_.currentSlot()).setChecked(true);
        return;
    }
    profile_.setCurrentSlot(slot);
    sbFile(slot).setChecked(true);
    DrawPalette();
}

bool TFormProfil::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on a slot selects it and opens the load dialog; returning true consumes the
    // event.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (std::int32_t slot = 1; slot <= VoiceProfile::kSlots; ++slot)
            if (watched == slots_->button(slot)) {
                sbFileClick(slot);
                sbLoadClick();
                return true;
            }
    return ToolWindow::eventFilter(watched, event);
}

void TFormProfil::sbLoadClick()
{
    if (analysing_)
        return;
    QFileDialog dialog(this, languageText(27), QString::fromStdString(context().folders.dataFolder().string()),
        "Wave file (*.WAV *.wav);;All files (*)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    context().presenter.showModal(dialog);
    // A cancelled dialog or an empty selection loads nothing.
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    analyseFile(dialog.selectedFiles().constFirst().toStdString());
}

bool TFormProfil::analyseFile(const std::string& path)
{
    if (analysing_)
        return false;
    analysing_ = true;
    // A running live take is stopped so its frames do not mix with the file's.
    if (sbEnergyOn_->isChecked())
        stopLiveTake();
    AnalysisState& analysis = state().analysis();
    timerWait_->start();
    labelWait_->show();
    WindowProgress progress;
    loadWavFile(analysis, path, language(), context().errors, progress);
    const QString name = QString::fromStdString(std::filesystem::path(path).filename().string());
    // Success needs loadStatus 0 and a non-empty sound; on failure the slot, its caption and the
    // Play path are left as they were and false is returned.
    bool loaded = analysis.loadStatus == 0 && analysis.soundLength > 0;
    if (loaded) {
        lastSoundPath_ = path;
        context().soundFiles.currentSoundPath = path;
        sbPlay_->setEnabled(true);
        sbPlay_->setToolTip(text3("Entendre le fichier de son ", "Hear the sound file ", "Escuchar el archivo sonido  ")
            + "\"" + name + "\"");
        const RecordingSpeaker speaker = speakerOf(path);
        // The voice category changes only when speakerOf finds one in the path.
        if (speaker.voiceCategory)
            analysis.voiceCategory = *speaker.voiceCategory;
        selectComboForCategory();
        // The slot is emptied before the new frames are added, so loading into a filled slot
        // replaces it.
        profile_.clearSlot(profile_.currentSlot());
        analyseLoadedFrames(context().analysis.engine(), progress);
        profile_.addRecording(analysis, noiseThreshold());
        setSlotCaption(profile_.currentSlot(), shortName(name), true);
        DrawProfil(true);
    }
    timerWait_->stop();
    labelWait_->hide();
    analysing_ = false;
    return loaded;
}

void TFormProfil::sbRecorderClick()
{
    if (analysing_)
        return;
    if (sbEnergyOn_->isChecked())
        stopLiveTake();
    context().recorder.recordSound();
    state().analysis().toolMode = kModeProfil;
    // After the recorder runs, the current slot is emptied and the chart redrawn.
    ClearProfil(profile_.currentSlot());
    DrawProfil(true);
}

void TFormProfil::sbClearSpaceClick()
{
    if (analysing_)
        return;
    const std::int32_t cleared = profile_.currentSlot();
    ClearProfil(cleared);
    std::vector<std::string> captions;
    for (std::int32_t slot = 1; slot <= VoiceProfile::kSlots; ++slot)
        captions.push_back(sbFile(slot).text().toStdString());
    // slotAfterClearing picks the next slot to select from the captions, the empty-slot word and
    // the slot just cleared.
    sbFileClick(slotAfterClearing(captions, text3(kEmptySlotWord).toStdString(), cleared));
    DrawProfil(true);
}

void TFormProfil::sbPlayClick()
{
    // A path of five characters or fewer is treated as no sound.
    if (lastSoundPath_.size() > 5)
        context().soundPlayer.playAsync(lastSoundPath_);
}

void TFormProfil::sbPatientClick()
{
    SpectrumResults results(state(), context().patientDocument, context().beforeAfter, context().folders,
        context().errors);
    // copy() gives the lambda its own pixels, independent of later repaints of the chart.
    const QImage picture = paintProfil_->image().copy();
    const std::string path = results.AddNameAndSave(text3("Profil", "Profile", "Perfilar").toStdString(),
        shortDateToday(), [picture](const std::filesystem::path& file, const std::string& /*stamp*/) {
            return picture.save(QString::fromStdString(file.string()), "BMP");
        });
    // Only a successful save, which returns a non-empty path, is recorded as the phonetogram
    // picture.
    if (!path.empty())
        state().pictures.phonetogram = path;
    context().navigator.showModal(WindowId::Patient);
}

void TFormProfil::ComboRepereChange()
{
    // Inverse of selectComboForCategory; the index is clamped so any value maps to a category.
    static constexpr std::uint8_t kCategoryOfItem[4] = {1, 0, 2, 3};
    state().analysis().voiceCategory = kCategoryOfItem[std::clamp(comboRepere_->currentIndex(), 0, 3)];
    DrawProfil(true);
}

void TFormProfil::TrackBarProfilChange()
{
    // Only stores the position; noiseThreshold reads it on the next AddToProfil or file analysis.
    state().trackBars.noisePosition = trackBarProfil_->value();
}

void TFormProfil::pianoKeyClick(std::int32_t key)
{
    // A key starts a live take through sbEnergyOnClick, which unchecks the button again while a
    // file is analysed.
    if (!sbEnergyOn_->isChecked()) {
        sbEnergyOn_->setChecked(true);
        sbEnergyOnClick();
    }
    // When the piano folder cannot be entered no note plays.
    if (!context().folders.enterPianoFolder())
        return;
    const std::filesystem::path file = context().folders.path("piano") / kPianoNotes[static_cast<std::size_t>(key)].file;
    context().soundPlayer.playAsync(file.string());
}

void TFormProfil::TimerRepaintTimer()
{
    // Stopping first gives one redraw per start; QTimer::start restarts a running timer, so
    // repeated requests within 500 ms push the redraw back.
    timerRepaint_->stop();
    if (!redrawRequest_)
        return;
    redrawRequest_ = false;
    DrawProfil(true);
    DrawPalette();
}

void TFormProfil::TimerWaitTimer()
{
    QPalette palette = labelWait_->palette();
    const bool red = palette.color(QPalette::WindowText) == QColor(Qt::red);
    // Each tick swaps red and white, blinking the label while timerWait_ runs.
    palette.setColor(QPalette::WindowText, red ? QColor(Qt::white) : QColor(Qt::red));
    labelWait_->setPalette(palette);
}

void TFormProfil::sbHelpClick()
{
    context().folders.openHelp("evaluation.htm");
}

void TFormProfil::closeEvent(QCloseEvent* event)
{
    // The live recorder is deactivated before the window closes.
    stopLiveTake();
    ToolWindow::closeEvent(event);
}

} // namespace tiravel
