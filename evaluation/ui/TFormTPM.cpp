/*
 * Runs the maximum phonation time window, where a start button toggles a live recording and a
 * QTimer that ticks a PhonationTimer. The timer's trial cells, averages, ratios and indices are
 * mirrored into a table, edit boxes and read-only gauges. On each tick the timer decides whether
 * the display advances; if it does, the chronometer text goes to the big label and to the live
 * cell of the selected phoneme. DrawSound feeds each buffer's energy to the timer and paints a
 * 3-pixel bar in the strip. Stopping records the trial, then RefreshMoyennes and DumpTPMParams
 * rewrite and rejudge the figures, which the patient button appends to the patient document.
 */
#include "TFormTPM.h"

#include "HelpText.h"
#include "JudgementColors.h"
#include "core/NumberFormat.h"
#include "patient/PatientDocument.h"
#include "platform/Clock.h"
#include "shell/AnalysisWindow.h"
#include "shell/DataFolders.h"
#include "shell/LiveDispatcher.h"
#include "shell/ProgramState.h"
#include "shell/ui/Navigator.h"
#include "shell/ui/PaintBox.h"
#include "shell/ui/ShortDates.h"
#include "shell/ui/WindowContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace tiravel {

namespace {

// Background of the energy strip, used both when the PaintBox is created and on every refill, so a
// cleared strip matches the first one.
constexpr QRgb kStripGrey = qRgb(0x80, 0x80, 0x80);
// Loop order for every per-phoneme pass; it matches table rows 1 to 3 and the order in which the
// per-phoneme widgets are created.
constexpr Phoneme kPhonemes[kPhonemeCount] = {Phoneme::A, Phoneme::S, Phoneme::Z};

// Indexes the per-phoneme widget arrays by the enum's underlying value, the same value
// selectedPhoneme produces from a radio id.
std::size_t at(Phoneme phoneme)
{
    return static_cast<std::size_t>(phoneme);
}

// A read-only vertical gauge 0..10 with its position 0 at the top.
QSlider* makeGauge(QWidget* parent)
{
    auto* gauge = new QSlider(Qt::Vertical, parent);
    gauge->setRange(0, 10);
    // Inverted so value 0 sits at the top, next to the first scale label placed at the top of the
    // column.
    gauge->setInvertedAppearance(true);
    gauge->setTickPosition(QSlider::TicksRight);
    gauge->setFocusPolicy(Qt::NoFocus);
    // Mouse input passes through, so the user cannot drag it; only setValue in DumpTPMParams moves
    // it.
    gauge->setAttribute(Qt::WA_TransparentForMouseEvents);
    gauge->setMinimumHeight(90);
    return gauge;
}

// The colour goes into the palette's WindowText role, which is what a QLabel paints its text with.
QLabel* scaleLabel(QWidget* parent, const char* text, QColor colour)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The gauge with its three scale labels beside it, and its box below.
QWidget* gaugeColumn(QWidget* parent, QLabel* title, QLineEdit* box, QSlider* gauge,
    const std::array<QLabel*, 3>& scale)
{
    auto* column = new QWidget(parent);
    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(2, 2, 2, 2);
    // Row 0 holds the title across both columns, rows 1 to 3 the gauge on the left beside its top,
    // middle and bottom scale labels, and row 4 the value box across both columns.
    grid->addWidget(title, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(gauge, 1, 0, 3, 1, Qt::AlignHCenter);
    grid->addWidget(scale[0], 1, 1, Qt::AlignTop);
    grid->addWidget(scale[1], 2, 1, Qt::AlignVCenter);
    grid->addWidget(scale[2], 3, 1, Qt::AlignBottom);
    grid->addWidget(box, 4, 0, 1, 2);
    return column;
}

// Help lines shown read-only in memoTpm_, one array per language, chosen in FormCreate and joined
// by joinLines.
const char* const kFrenchHelp[] = {
    "Le chronomètre se déclenche lorsque vous cliquez sur le microphone et que le patient produit un son avec une "
    "énergie significative.",
    "- Couleur rouge/orange si la performance  est très en-dessous de la norme attendue",
    "  10 secondes pour un homme, 9 s pour une femme, 7 s pour un enfant",
    "- Couleur jaune, la performance est légèrement en-dessous de la moyenne",
    "  10-16 pour un homme, 9-15 s pour une femme, 7-13 s pour un enfant",
    "- Couleur verte : la performance est supérieure ou égale à la moyenne",
    "  Au dessus de 16 pour un homme, 15 s pour une femme, 13 s pour un enfant",
};
const char* const kEnglishHelp[] = {
    "When you press the microphone icon, and if the patient produces the vowel with sufficient energy, the clock "
    "starts.",
    "The color changes according to the performance.",
    " - Color red-orange: performance is below the average, i.e",
    "   Below 10 seconds for a man, 9 s for a woman, 7 s for a child",
    " - Color yellow: the performance is close to average, i.e:",
    "   Between 10 -16 s for a man, 9 - 15 s for a woman, 7-13 s for a child",
    "-  Color green performance is above the average, i.e:",
    "   Above 16 seconds for a man, 15 s for a woman, 13 s for a child",
    "Click the microphone again to stop the clock.",
};
const char* const kSpanishHelp[] = {
    "1. Seleccione hombre, mujer o niño.",
    "2. Pida al paciente tres emisiones sostenidas de /a/, cada una en una sola respiración.",
    "3. Pulse el micrófono para iniciar cada emisión y púlselo de nuevo para detenerla.",
    "4. La media de tres emisiones consecutivas se calcula automáticamente.",
    "5. Haga lo mismo con /s/ y con /z/.",
    "6. Los cocientes [s]/[z] y [a]/[z] se calculan a partir de las medias.",
    "7. Un cociente cercano a 1 es normal.",
    "8. El botón de la ficha del paciente transfiere los datos a la ficha.",
};

} // namespace

// Every child widget is parented to this window, so Qt owns and deletes them. The table has one
// header row plus one row per phoneme and PhonationTimer's column count. Texts are filled in later
// by FormCreate.
TFormTPM::TFormTPM(const WindowContext& context)
    : ToolWindow(context, "FormTPM", {"Temps Phonatoire Maximum", "Maximum Phonation Time", "Tiempo Fonatorio"})
    , sbStart_(new QToolButton(this))
    , sbRaz_(new QPushButton(this))
    , sbPatient_(new QPushButton(this))
    , sbHelp_(new QPushButton(this))
    , category_(new QButtonGroup(this))
    , radioTpm_(new QButtonGroup(this))
    , stringASZ_(new QTableWidget(4, PhonationTimer::kColumns, this))
    , labelChrono_(new QLabel(this))
    , labelChrono2_(new QLabel(this))
    , labelDecompte_(new QLabel(this))
    , labelStart_(new QLabel(this))
    , labelEnergy_(new QLabel(this))
    , labelSZ_(new QLabel(this))
    , labelAZ_(new QLabel(this))
    , editSZ_(new QLineEdit(this))
    , editAZ_(new QLineEdit(this))
    , trackSZ_(makeGauge(this))
    , trackAZ_(makeGauge(this))
    , groupEndurance_(new QGroupBox(this))
    , groupDetails_(new QGroupBox(this))
    , groupIndice_(new QGroupBox(this))
    , groupRapports_(new QGroupBox(this))
    , checkThreshold_(new QCheckBox(this))
    , memoTpm_(new QPlainTextEdit(this))
    , paintSound_(new PaintBox(this, "PaintSound", kStripGrey))
    , chrono_(new QTimer(this))
{
    sbStart_->setObjectName("sbStart");
    sbStart_->setCheckable(true);
    sbStart_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    sbStart_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Button ids 0, 1 and 2 are the voice category values that setCategory stores in the shared
    // state and prepareOptions reads back.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        category_->addButton(button, i);
    }
    category_->setExclusive(true);
    const char* const items[] = {"A", "S ", "Z"};
    // Radio id i doubles as the Phoneme value that selectedPhoneme casts back; the label, average
    // box, index box and gauge for that phoneme are created at the same index.
    for (int i = 0; i < kPhonemeCount; ++i) {
        radioTpm_->addButton(new QRadioButton(items[i], this), i);
        labelMoy_[static_cast<std::size_t>(i)] = new QLabel(this);
        editAverage_[static_cast<std::size_t>(i)] = new QLineEdit(this);
        editIndex_[static_cast<std::size_t>(i)] = new QLineEdit(this);
        // Index boxes are outputs only, while the average boxes stay editable because a typed
        // average is taken up by editChange.
        editIndex_[static_cast<std::size_t>(i)]->setReadOnly(true);
        trackIndex_[static_cast<std::size_t>(i)] = makeGauge(this);
    }
    // A starts selected so selectedPhoneme always finds a checked id from the outset.
    radioTpm_->button(0)->setChecked(true);
    editSZ_->setReadOnly(true);
    editAZ_->setReadOnly(true);
    stringASZ_->setObjectName("StringASZ");
    stringASZ_->horizontalHeader()->hide();
    stringASZ_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row 0 carries the trial numbers and rows 1 to 3 the A, S and Z trials; showCell and
    // focusCell add 1 to the phoneme for this offset.
    stringASZ_->setVerticalHeaderLabels({"", "A", "S", "Z"});
    stringASZ_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every cell gets an item now because showCell and FormCreate call setText on item() directly.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < PhonationTimer::kColumns; ++column)
            stringASZ_->setItem(row, column, new QTableWidgetItem);
    QFont big = labelDecompte_->font();
    big.setPixelSize(40);
    big.setBold(true);
    labelDecompte_->setFont(big);
    labelDecompte_->setObjectName("LabelDecompte");
    // Sized for the longest expected reading so the label keeps its width as the digits change.
    labelDecompte_->setMinimumWidth(QFontMetrics(big).horizontalAdvance(" 9:59.9s"));
    // The energy readout stays hidden until expert mode shows it, in prepareOptions or DrawSound.
    labelEnergy_->hide();
    memoTpm_->setReadOnly(true);
    memoTpm_->setMaximumHeight(130);
    paintSound_->setMinimumHeight(80);
    // Tick period comes from PhonationTimer so the display and the timer agree on the step.
    chrono_->setInterval(static_cast<int>(PhonationTimer::kTickMs));
    buildLayout();

    connect(sbStart_, &QToolButton::clicked, this, &TFormTPM::sbStartClick);
    connect(sbRaz_, &QPushButton::clicked, this, &TFormTPM::sbRazClick);
    connect(sbPatient_, &QPushButton::clicked, this, &TFormTPM::sbPatientClick);
    connect(sbHelp_, &QPushButton::clicked, this, &TFormTPM::sbHelpClick);
    // Each category button has its own slot, and each slot passes that button's id to setCategory.
    connect(category_->button(0), &QPushButton::clicked, this, &TFormTPM::sbManClick);
    connect(category_->button(1), &QPushButton::clicked, this, &TFormTPM::sbWomenClick);
    connect(category_->button(2), &QPushButton::clicked, this, &TFormTPM::sbChildClick);
    connect(radioTpm_, &QButtonGroup::idClicked, this, &TFormTPM::RadioTpmClick);
    connect(stringASZ_, &QTableWidget::cellClicked, this, &TFormTPM::StringASZClick);
    // textChanged also fires when the program writes the box, so RefreshMoyennes blocks these
    // signals while it writes averages.
    connect(editAverage_[0], &QLineEdit::textChanged, this, &TFormTPM::EditAChange);
    connect(editAverage_[1], &QLineEdit::textChanged, this, &TFormTPM::EditSChange);
    connect(editAverage_[2], &QLineEdit::textChanged, this, &TFormTPM::EditZChange);
    connect(chrono_, &QTimer::timeout, this, &TFormTPM::ChronoTimer);
}

// Fills the ToolWindow body top to bottom: the button row, then a row with the chronometer labels,
// the average and trial groups, the index gauges and the ratio gauges, then the start hint, the
// help memo, and the energy strip taking the spare height.
void TFormTPM::buildLayout()
{
    auto* endurance = new QGridLayout(groupEndurance_);
    for (int i = 0; i < kPhonemeCount; ++i) {
        endurance->addWidget(radioTpm_->button(i), i, 0);
        endurance->addWidget(editAverage_[static_cast<std::size_t>(i)], i, 1);
    }
    auto* details = new QVBoxLayout(groupDetails_);
    details->addWidget(stringASZ_);
    stringASZ_->setMinimumHeight(130);

    auto* indices = new QHBoxLayout(groupIndice_);
    // Index scales read 10 at the top, 1 in the middle and 0.1 at the bottom.
    for (std::size_t i = 0; i < kPhonemeCount; ++i)
        indices->addWidget(gaugeColumn(this, labelMoy_[i], editIndex_[i], trackIndex_[i],
            {scaleLabel(this, "10", Qt::red), scaleLabel(this, "1", QColor(0x80, 0, 0)),
                scaleLabel(this, "0.1", QColor(0, 0x80, 0))}));
    auto* ratios = new QHBoxLayout(groupRapports_);
    // Ratio scales run from 2 at the top to 0.5 at the bottom in red, with 1 in green at the
    // middle.
    for (auto [label, box, gauge] : {std::tuple {labelSZ_, editSZ_, trackSZ_}, std::tuple {labelAZ_, editAZ_, trackAZ_}})
        ratios->addWidget(gaugeColumn(this, label, box, gauge,
            {scaleLabel(this, "2", Qt::red), scaleLabel(this, "1", QColor(0, 0x80, 0)),
                scaleLabel(this, "0.5", Qt::red)}));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbStart_);
    // Buttons come back in the order they were added, so ids 0, 1 and 2 sit left to right.
    for (QAbstractButton* b : category_->buttons())
        buttons->addWidget(b);
    buttons->addWidget(sbRaz_);
    buttons->addWidget(sbPatient_);
    buttons->addWidget(sbHelp_);
    buttons->addStretch(1);
    body().addLayout(buttons);

    auto* chrono = new QVBoxLayout;
    chrono->addWidget(labelChrono_);
    chrono->addWidget(labelChrono2_);
    chrono->addWidget(labelDecompte_);
    chrono->addWidget(checkThreshold_);
    chrono->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(groupEndurance_);
    left->addWidget(groupDetails_);
    auto* middle = new QHBoxLayout;
    middle->addLayout(chrono);
    middle->addLayout(left, 1);
    middle->addWidget(groupIndice_);
    middle->addWidget(groupRapports_);
    body().addLayout(middle);
    auto* lower = new QHBoxLayout;
    lower->addWidget(labelStart_, 1);
    lower->addWidget(labelEnergy_);
    body().addLayout(lower);
    body().addWidget(memoTpm_);
    body().addWidget(paintSound_, 1);
}

// Sets every visible text in the active language and paints the index and ratio boxes grey at 0.0.
// The woman button (id 1) is pressed as the default; prepareOptions presses the stored category
// instead when that category is 0 to 2.
void TFormTPM::FormCreate()
{
    ToolWindow::FormCreate();
    resize(800, 600);
    for (QLineEdit* box : {editSZ_, editAZ_, editIndex_[0], editIndex_[1], editIndex_[2]})
        showInColour(*box, "0.0", kColorGrey);
    setWindowTitle(text3("Temps Phonatoire Maximum", "Maximum Phonation Time", "Tiempo Fonatorio"));
    category_->button(0)->setText(languageText(1));
    category_->button(1)->setText(languageText(3));
    category_->button(2)->setText(languageText(4));
    sbStart_->setText(text3("Microphone", "Microphone", "Micrófono"));
    sbStart_->setToolTip(text3("Commencer à parler", "Start to speak", "Comience a hablar"));
    sbRaz_->setText(text3("Remise à zéro", "Reset", "Goma"));
    sbRaz_->setToolTip(text3("Remise à zéro du chronomètre", "Erase current parameters", "Goma"));
    sbPatient_->setText(languageText(kTextPatient));
    sbPatient_->setToolTip(text3("Sauvegarder les paramètres dans le dossier patient", "Save parameters in patient file",
        "Guardar los parámetros en la ficha del paciente"));
    sbHelp_->setText(languageText(kTextHelp));
    labelChrono_->setText(text3("Temps de", "Phonation", "Tiempo de "));
    labelChrono2_->setText(text3("phonation (s)", "time (s)", "fonación (s)"));
    groupEndurance_->setTitle(text3("Endurance", "Endurance", "Resistencia") + QString(" - ") +
        text3("Moyenne (s)", "Average (s)", "Media (s)"));
    groupDetails_->setTitle(text3("Durée de chaque essai", "Sample's duration", "Duración del sonido"));
    groupIndice_->setTitle(text3("Indice pathologie", "Pathology index", "Indice Patología"));
    groupRapports_->setTitle(text3("Rendement laryngé", "Ratio", "Rendimiento laríngeo"));
    labelSZ_->setText(text3("Rapport S/Z", "Ratio S/Z", "Ratio S/Z"));
    labelAZ_->setText(text3("Rapport A/Z", "Ratio A/Z", "Ratio A/Z"));
    labelMoy_[0]->setText(text3("Moy. A", "/a/ average", "/a/ media"));
    labelMoy_[1]->setText(text3("Moy. S", "/s/ average", "/s/ media"));
    labelMoy_[2]->setText(text3("Moy. Z", "/z/ average", "/z/ media"));
    checkThreshold_->setText(text3("Compter seulement si l'énergie est significative",
        "Only count when energy is significant", "Sólo tener en cuenta la energía es significativa"));
    labelStart_->setText(text3("Cliquer dans le microphone et produire le phonème sélectionné",
        "Click the microphone and produce the desired phonem",
        "Inicie la adquisición pulsando en el icono «Micrófono»"));
    // Only these three languages set the memo; any other value leaves it empty.
    switch (language()) {
    case Language::English: memoTpm_->setPlainText(joinLines(kEnglishHelp)); break;
    case Language::Spanish: memoTpm_->setPlainText(joinLines(kSpanishHelp)); break;
    case Language::French: memoTpm_->setPlainText(joinLines(kFrenchHelp)); break;
    }
    // Column headers count trials from 1 while the cells are indexed from 0.
    for (int column = 0; column < PhonationTimer::kColumns; ++column)
        stringASZ_->item(0, column)->setText(QString::number(column + 1));
    category_->button(1)->setChecked(true);
}

// Resets the chronometer and every average and redraws all trial cells. It then restores the
// category button from the shared analysis state and lets RefreshMoyennes(0) rewrite the average
// boxes and the judged figures.
void TFormTPM::prepareOptions()
{
    labelDecompte_->setText("0.0s");
    timer_.resetChronometer();
    timer_.clearAverages();
    for (Phoneme phoneme : kPhonemes)
        for (int column = 0; column < PhonationTimer::kColumns; ++column)
            showCell(phoneme, column);
    editSZ_->setText("1.0");
    editAZ_->setText("1.0");
    for (QLineEdit* box : editIndex_)
        box->setText("0.0");
    // Only 0, 1 and 2 name a button; any other stored value keeps the button already down.
    const std::int32_t category = state().analysis().voiceCategory;
    if (category >= 0 && category <= 2)
        category_->button(category)->setChecked(true);
    labelEnergy_->setVisible(state().expertMode);
    RefreshMoyennes(0);
    labelStart_->show();
}

// Clears the shown time and the chronometer but keeps trials and averages; showEvent calls it each
// time the window is shown.
void TFormTPM::FormActivate()
{
    labelDecompte_->setText("0.0s");
    timer_.resetChronometer();
}

void TFormTPM::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    FormActivate();
}

// A new size keeps the bars already drawn, centred on the new middle row,
// so a relayout during a trial does not wipe its strip.
void TFormTPM::layoutControls()
{
    // Copied before syncImageSize so the old bars survive if the image is replaced.
    const QImage previous = paintSound_->image().copy();
    // When syncImageSize reports false the strip is left untouched.
    if (!paintSound_->syncImageSize())
        return;
    QImage& image = paintSound_->image();
    image.fill(kStripGrey);
    if (!previous.isNull()) {
        QPainter p(&image);
        // Example: old height 80 and new height 120 draw the old strip at y = 20. Shrinking gives
        // a negative offset, which crops the top and bottom equally.
        p.drawImage(0, (image.height() - previous.height()) / 2, previous);
    }
    paintSound_->update();
}

bool TFormTPM::chronoRunning() const
{
    return timer_.running();
}

Phoneme TFormTPM::selectedPhoneme() const
{
    // checkedId is -1 when no radio is checked; the clamp maps that to 0 (A) and keeps any id
    // inside 0 to 2.
    return static_cast<Phoneme>(std::clamp(radioTpm_->checkedId(), 0, kPhonemeCount - 1));
}

QLineEdit& TFormTPM::EditAverage(Phoneme phoneme) const
{
    return *editAverage_[at(phoneme)];
}

QLineEdit& TFormTPM::EditIndex(Phoneme phoneme) const
{
    return *editIndex_[at(phoneme)];
}

QSlider& TFormTPM::TrackIndex(Phoneme phoneme) const
{
    return *trackIndex_[at(phoneme)];
}

double TFormTPM::buttonNormSeconds() const
{
    // checkedId of -1 (no button down) is raised to 0, the first button's norm.
    return phonationNormSeconds(std::max(0, category_->checkedId()));
}

double TFormTPM::indexNormSeconds() const
{
    // A norm of zero or less from the stored category falls back to the pressed button's norm.
    const double norm = phonationNormSeconds(state().analysis().voiceCategory);
    return norm > 0 ? norm : buttonNormSeconds();
}

void TFormTPM::DrawSound()
{
    const double energy = bufferEnergy(state().analysis().soundBuffer.data());
    // The timer keeps this energy for the threshold test, which ChronoTimer switches on through
    // checkThreshold_.
    timer_.setBufferEnergy(energy);
    if (state().expertMode) {
        labelEnergy_->setVisible(true);
        labelEnergy_->setText("Energy = " + QString::fromStdString(fixedText(energy, 4, 2)));
    }
    // The bar's position and size depend on the sweep column, the pressed category's norm and this
    // buffer's energy.
    const EnergyBar bar = energyBar(sweepColumn_, buttonNormSeconds(), energy);
    QImage& image = paintSound_->image();
    // A null image skips painting, but the column still advances by 3.
    if (!image.isNull()) {
        const int mid = image.height() / 2;
        QPainter p(&image);
        // The bar is 3 pixels wide and 2 × halfHeight + 1 high, centred on the middle row, so
        // consecutive buffers lie side by side.
        p.fillRect(QRect(bar.x, mid - bar.halfHeight, 3, 2 * bar.halfHeight + 1), QColor(bar.red, bar.green, bar.blue));
    }
    sweepColumn_ += 3;
    paintSound_->update();
}

void TFormTPM::ClearSound()
{
    // Restarts the sweep at the left edge; DrawSound moves it on by 3 per buffer.
    sweepColumn_ = 0;
    paintSound_->image().fill(kStripGrey);
    paintSound_->update();
}

// Toggles a take. Starting sets the shared tool mode to kModeTPM, activates the recorder, starts
// the timer at the clock time and wipes the strip. Stopping deactivates the recorder, stops the
// ticks, records the trial for the selected phoneme and refreshes the averages.
void TFormTPM::sbStartClick()
{
    if (!timer_.running()) {
        // The check state is set explicitly because setCategory also calls this method, not only a
        // click on the button.
        sbStart_->setChecked(true);
        chrono_->start();
        state().analysis().toolMode = kModeTPM;
        context().analysis.LiveAudioRecorderActivate();
        timer_.start(context().clock.nowMs());
        ClearSound();
        labelStart_->hide();
        return;
    }
    sbStart_->setChecked(false);
    context().analysis.LiveAudioRecorderDeActivate();
    chrono_->stop();
    labelStart_->show();
    const Phoneme phoneme = selectedPhoneme();
    const std::int32_t column = timer_.stopAndRecord(phoneme);
    showCell(phoneme, column);
    // Moves the cursor to the next column, capped at the last. With kColumns = 3, recording column
    // 1 focuses column 2, and recording column 2 stays on 2.
    focusCell(phoneme, std::min(PhonationTimer::kColumns - 1, column + 1));
    RefreshMoyennes(0);
}

void TFormTPM::ChronoTimer()
{
    // When chronoTick returns false the label and table are left as they are for this tick.
    if (!timer_.chronoTick(context().clock.nowMs(), checkThreshold_->isChecked()))
        return;
    const std::string text = chronoText(timer_.absTime());
    labelDecompte_->setText(QString::fromStdString(text) + "s");
    const Phoneme phoneme = selectedPhoneme();
    // The same text goes into the live column of the selected phoneme and is copied to the table.
    timer_.showLive(phoneme, text);
    showCell(phoneme, timer_.liveColumn(phoneme));
}

void TFormTPM::showCell(Phoneme phoneme, std::int32_t column)
{
    // column indexes cells directly, so it must lie in 0 to kColumns - 1.
    const std::string& text = timer_.trials(phoneme).cells[static_cast<std::size_t>(column)];
    // Row is phoneme + 1 because row 0 holds the trial numbers.
    stringASZ_->item(static_cast<int>(phoneme) + 1, column)->setText(QString::fromStdString(text));
}

void TFormTPM::focusCell(Phoneme phoneme, std::int32_t column)
{
    stringASZ_->setCurrentCell(static_cast<int>(phoneme) + 1, column);
}

// Resets only the selected phoneme's trials and redraws that row and the averages; the other
// phonemes keep their values.
void TFormTPM::sbRazClick()
{
    labelDecompte_->setText("0.0s");
    ClearSound();
    const Phoneme phoneme = selectedPhoneme();
    timer_.resetPhoneme(phoneme);
    for (int column = 0; column < PhonationTimer::kColumns; ++column)
        showCell(phoneme, column);
    RefreshMoyennes(0);
    labelStart_->show();
}

// Clears all three phonemes' averages and cells, unlike sbRazClick which clears one phoneme.
void TFormTPM::ClearMoyennes()
{
    timer_.clearAverages();
    for (Phoneme phoneme : kPhonemes)
        for (int column = 0; column < PhonationTimer::kColumns; ++column)
            showCell(phoneme, column);
    RefreshMoyennes(0);
}

// Clears the selected phoneme's row, stores the category and presses its button. A running take is
// then stopped through sbStartClick, which records it and refreshes with option 0. Otherwise
// option 1 rejudges the figures without rewriting the average boxes.
void TFormTPM::setCategory(std::int32_t category)
{
    sbRazClick();
    state().analysis().voiceCategory = static_cast<std::uint8_t>(category);
    category_->button(category)->setChecked(true);
    if (timer_.running())
        sbStartClick();
    else
        RefreshMoyennes(1);
}

void TFormTPM::sbManClick()
{
    setCategory(0);
}

void TFormTPM::sbWomenClick()
{
    setCategory(1);
}

void TFormTPM::sbChildClick()
{
    setCategory(2);
}

void TFormTPM::RadioTpmClick()
{
    focusCell(selectedPhoneme(), 0);
}

void TFormTPM::StringASZClick()
{
    const Phoneme phoneme = selectedPhoneme();
    // Whatever cell was clicked, the cursor goes to the selected phoneme's next free column: its
    // trial count capped at the last column.
    focusCell(phoneme, std::min(timer_.trials(phoneme).count, PhonationTimer::kColumns - 1));
}

void TFormTPM::editChange(Phoneme phoneme)
{
    // The typed text is handed to the timer as that phoneme's average.
    timer_.readTypedAverage(phoneme, editAverage_[at(phoneme)]->text().toStdString());
    // Option 1 rejudges without rewriting the boxes, so the text being typed is not replaced under
    // the cursor.
    RefreshMoyennes(1);
}

// Option 0 writes every average into its box and then asks the timer to round its averages to the
// displayed figures; any other option skips that. Both end in DumpTPMParams.
void TFormTPM::RefreshMoyennes(int option)
{
    if (option == 0) {
        for (Phoneme phoneme : kPhonemes) {
            // Blocks textChanged so writing the box does not re-enter editChange and loop back
            // here.
            const QSignalBlocker quiet(editAverage_[at(phoneme)]);
            editAverage_[at(phoneme)]->setText(QString::fromStdString(fixedText(timer_.average(phoneme), 3, 1)));
        }
        timer_.roundAveragesToDisplay();
    }
    DumpTPMParams();
}

void TFormTPM::DumpTPMParams()
{
    for (auto [ratio, box, gauge] :
        {std::tuple {timer_.ratioSZ(), editSZ_, trackSZ_}, std::tuple {timer_.ratioAZ(), editAZ_, trackAZ_}}) {
        // Each judgement yields the text, a judgement for the colour and a gauge position on the 0
        // to 10 gauge.
        const JudgedFigure figure = judgeRatio(ratio);
        showInColour(*box, QString::fromStdString(figure.text), judgementColor(figure.judgement));
        gauge->setValue(figure.gaugePosition);
    }
    // Indices use the stored category's norm, falling back to the pressed button, while the strip
    // bars use the pressed button only.
    const double norm = indexNormSeconds();
    for (Phoneme phoneme : kPhonemes) {
        const JudgedFigure figure = judgeIndex(timer_.pathologyIndex(phoneme, norm));
        showInColour(*editIndex_[at(phoneme)], QString::fromStdString(figure.text), judgementColor(figure.judgement));
        trackIndex_[at(phoneme)]->setValue(figure.gaugePosition);
    }
}

// Appends a blank line, today's date and eight labelled figures in the active language. The
// figures are taken from the boxes as displayed, not from the timer, and the averages get an s
// suffix.
void TFormTPM::appendPatientLines()
{
    PatientDocument& document = context().patientDocument;
    const auto line = [&](const char* french, const char* english, const char* spanish, const QString& value) {
        document.appendPatientLine((text3(french, english, spanish) + value).toStdString());
    };
    const auto average = [](const QLineEdit* box) { return box->text() + "s"; };
    document.appendPatientLine(" ");
    line("Date du calcul des moyennes et rapports et indices : ", "Date of evaluation of Maximum Phonation Time : ",
        "Fecha de la evaluación de Tiempo Máximo de Fonación : ", QString::fromStdString(shortDateToday()));
    line(". moyenne du A :", ". average of A :", ". media A :", average(editAverage_[0]));
    line(". moyenne du S :", ". average of S :", ". media S :", average(editAverage_[1]));
    line(". moyenne du Z :", ". average of Z :", ". media Z :", average(editAverage_[2]));
    line(". indice pathologie moyenne A :", ". pathology index average A :", ". índice de patología  A :",
        editIndex_[0]->text());
    line(". indice pathologie moyenne S :", ". pathology index average S :", ". índice de patología S :",
        editIndex_[1]->text());
    line(". indice pathologie moyenne Z :", ". pathology index average Z :", ". índice de patología Z :",
        editIndex_[2]->text());
    line(". Rapport S/Z: ", ". Ratio S/Z: ", ". Ratio S/Z: ", editSZ_->text());
    line(". Rapport A/Z: ", ". Ratio A/Z: ", ". Ratio A/Z: ", editAZ_->text());
}

void TFormTPM::sbPatientClick()
{
    appendPatientLines();
    // The lines are appended first, then the patient window opens modally.
    context().navigator.showModal(WindowId::Patient);
}

void TFormTPM::sbHelpClick()
{
    context().folders.openHelp("evaluation.htm");
}

void TFormTPM::closeEvent(QCloseEvent* event)
{
    // A running take is ended through abort rather than stopAndRecord, so closing does not add a
    // trial, and the button is released.
    if (timer_.running()) {
        context().analysis.LiveAudioRecorderDeActivate();
        chrono_->stop();
        timer_.abort();
        sbStart_->setChecked(false);
    }
    ToolWindow::closeEvent(event);
}

} // namespace tiravel
