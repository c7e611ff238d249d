/*
 * Shows the statistics page of the media library: it lists the WAV recordings of a chosen folder,
 * analyses one of them when it is selected or all of them in a background run, and keeps one table
 * row per file in table_. Each finished analysis goes through takeRecording, which fills and shows
 * its row, updates the indicator labels and stores its long-term spectrum in longTerm_. The four
 * drawn tabs (fundamental, correlations, indicators, long term) read only table_ and longTerm_,
 * and redrawView repaints whichever is current when a control changes, a box is resized or a run
 * ends. Choosing a folder stops any running computation before the list and table are rebuilt, so
 * rows and list entries stay aligned by index.
 */
#include "StatisticsPage.h"

#include "DatabasePage.h"

#include "audio/WavFolder.h"
#include "analysis/AnalysisState.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "core/TextRules.h"
#include "media/Correlation.h"
#include "media/F0Distribution.h"
#include "media/IndicatorStatistics.h"
#include "media/RecordingName.h"
#include "media/StatisticsCsv.h"
#include "platform/ErrorReporter.h"
#include "shell/DataFolders.h"
#include "shell/ProgramState.h"
#include "shell/ui/PaintBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tiravel {

namespace {

// The compute timer polls run_ for finished recordings every 50 ms, while the wait label toggles
// every 400 ms.
constexpr int kComputePollMs = 50;
constexpr int kBlinkMs = 400;
// Written into the current folder by the matrix button, replacing any earlier file of that name.
constexpr const char* kMatrixFileName = "matrix.txt";

// Page texts.
constexpr TriText kComputeAll = {"Calculer tout", "Compute all", "Calcular todos"};
// Each TriText holds the French, English and Spanish wording, picked by text() for the current
// language.
constexpr TriText kSaveCsv = {"Ecrire CSV", "Write CSV", "Escribir CSV"};
constexpr TriText kReadCsv = {"Lire CSV", "Read CSV", "Leer CSV"};
constexpr TriText kMatrix = {"Matrice corrélations", "Correlation matrix", "Matriz de correlaciones"};
constexpr TriText kFolder = {"Dossier...", "Folder...", "Carpeta..."};
constexpr TriText kWait = {"Calcul en cours...", "Computing...", "Cálculo en curso..."};
// One entry per tab, in the order the constructor adds the tabs; setTexts indexes this array by
// tab number.
constexpr TriText kTabs[] = {{"Tableau", "Table", "Tabla"}, {"Fondamental", "Fundamental", "Fundamental"},
    {"Corrélations", "Correlations", "Correlaciones"}, {"Indicateurs", "Indicators", "Indicadores"},
    {"Long Term", "Long Term", "Long Term"}};
// Index i matches radio id i of RadioF0Group, and drawF0 casts that id to F0Group.
constexpr TriText kF0Groups[] = {{"Tous", "All", "Todos"}, {"Normal", "Normal", "Normal"},
    {"Pathologique", "Pathological", "Patológico"}, {"Une pathologie", "One pathology", "Una patología"}};
// Item i of ComboF0Gender, and drawF0 casts the item index to F0Gender.
constexpr TriText kF0Genders[] = {{"Tous", "All", "Todos"}, {"Hommes", "Men", "Hombres"},
    {"Femmes", "Women", "Mujeres"}, {"Enfants", "Children", "Niños"}};
// Radio id 0 draws F0 against age; id 1, checked by default, draws the F0 probability bars.
constexpr TriText kF0Views[] = {{"F0/Age", "F0/Age", "F0/Edad"}, {"Distr. F0 H/F", "F0 distr. M/F", "Distr. F0 H/M"}};
constexpr TriText kNoClassification = {"Pas de nomenclature", "No classification", "Sin clasificación"};
constexpr TriText kF0Axis = {"Fondamental de la voix (F0 en Hz)", "Fundamental of the voice (F0 in Hz)",
    "Fundamental de la voz (F0 en Hz)"};
constexpr TriText kProbability = {"Probabilité", "Probability", "Probabilidad"};
constexpr TriText kAllIndicators = {"Tous les indicateurs", "All indicators", "Todos los indicadores"};
constexpr TriText kDurations[] = {{"Son entier", "Whole sound", "Sonido entero"},
    {"Une seconde ap. attaque", "One second after attack", "Un segundo tras el ataque"}};
constexpr TriText kDatesOnly = {"Dates seules", "Dates only", "Sólo fechas"};
constexpr TriText kStatGraphs = {"Statistiques", "Statistics", "Estadísticas"};
constexpr TriText kLegend = {"Légende", "Legend", "Leyenda"};
// Radio id 0 draws no formant zones; ids 1 to 3 select an entry of kZones in drawLongTerm.
constexpr TriText kFormants[] = {{"None", "None", "None"}, {"Man", "Man", "Man"}, {"Women", "Women", "Women"},
    {"Children", "Children", "Children"}};
// Id 0 draws the curves of pathological recordings, id 1 those whose pathology code is below 1000.
constexpr TriText kGroupsLT[] = {{"Patients", "Patients", "Patients"}, {"Normal", "Normal", "Normal"}};

// Colours of the five indicators in the views.
const QColor kIndicatorColours[] = {QColor(200, 40, 40), QColor(40, 90, 200), QColor(30, 150, 60),
    QColor(220, 140, 0), QColor(140, 40, 170)};

// Table cells and names are kept as std::string and are assumed to be UTF-8 when shown.
QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Used for every number shown on the page, with the given count of decimals.
QString fixed(double value, int decimals)
{
    return utf8(fixedText(value, 1, decimals));
}

// The lenient reader on a typed text, within its range.
double typedNumber(const QLineEdit& edit, double defaultValue, double minimum, double maximum)
{
    // Text that cannot be read falls back to defaultValue, so an empty edit still gives a usable
    // scale.
    return readLenientNumber(edit.text().toStdString(), defaultValue, maximum, minimum).value;
}

// The button's parent is the widget of the layout, so the layout must already be set on a widget
// or the button starts without parent until addWidget reparents it.
QRadioButton* addRadio(QButtonGroup& group, QBoxLayout& layout, int id, const char* name)
{
    auto* button = new QRadioButton(layout.parentWidget());
    button->setObjectName(name);
    group.addButton(button, id);
    layout.addWidget(button);
    return button;
}

// Output fields for computed figures: the user may copy them but not type into them.
QLineEdit* readOnlyEdit(QWidget& parent, const char* name)
{
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMaximumWidth(90);
    return edit;
}

// The plotting area of a view: margins for the axis texts.
struct Plot {
    // Pixel rectangle inside the image where values 0..xMax and 0..yMax are mapped.
    QRect area;
    double xMax, yMax;
    // Maps 0 to the left edge and xMax to the right edge; for a 400 px wide area and xMax 100,
    // value 25 lands 100 px right of the left edge.
    int x(double v) const { return area.left() + static_cast<int>(std::lround(v / xMax * area.width())); }
    // Y grows downward in the image, so value 0 is the bottom edge and yMax the top edge.
    int y(double v) const { return area.bottom() - static_cast<int>(std::lround(v / yMax * area.height())); }
};

// Leaves 60 px on the left for the y numbers and title, 20 px on top and right, and 50 px below
// for the x numbers and title; a 10 px floor keeps tiny boxes from giving an empty or inverted
// area.
Plot plotIn(const QImage& image, double xMax, double yMax)
{
    // For a 500×300 image the area is x 60..479 wide 420, y 20..249 high 230.
    const QRect area(60, 20, std::max(10, image.width() - 80), std::max(10, image.height() - 70));
    return {area, xMax, yMax};
}

// The grid, the frame, the numbers of both axes (none along x when
// xDecimals is negative) and the axis titles.
void drawAxes(QPainter& p, const Plot& plot, double xStep, double yStep, const QString& xTitle,
    const QString& yTitle, int xDecimals, int yDecimals)
{
    // Light grid lines start one step in, since the frame drawn next already marks zero; the 1e-9
    // slack keeps the last line when repeated float additions of a step such as 0.1 overshoot the
    // maximum slightly.
    p.setPen(QColor(225, 225, 225));
    for (double v = xStep; v <= plot.xMax + 1e-9; v += xStep)
        p.drawLine(plot.x(v), plot.area.top(), plot.x(v), plot.area.bottom());
    for (double v = yStep; v <= plot.yMax + 1e-9; v += yStep)
        p.drawLine(plot.area.left(), plot.y(v), plot.area.right(), plot.y(v));
    p.setPen(Qt::black);
    p.drawRect(plot.area);
    // Numbers start at zero; a negative xDecimals turns the x labels off, as the indicators view
    // does where x is a file index.
    for (double v = 0; xDecimals >= 0 && v <= plot.xMax + 1e-9; v += xStep)
        p.drawText(QRect(plot.x(v) - 30, plot.area.bottom() + 4, 60, 16), Qt::AlignHCenter, fixed(v, xDecimals));
    for (double v = 0; v <= plot.yMax + 1e-9; v += yStep)
        p.drawText(QRect(0, plot.y(v) - 8, plot.area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
            fixed(v, yDecimals));
    p.drawText(QRect(plot.area.left(), plot.area.bottom() + 22, plot.area.width(), 18), Qt::AlignHCenter, xTitle);
    // The y title is drawn rotated by a quarter turn around a point near the left edge; save and
    // restore keep that transform from affecting later drawing.
    p.save();
    p.translate(12, plot.area.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.area.height() / 2, -8, plot.area.height(), 16), Qt::AlignHCenter, yTitle);
    p.restore();
}

// A grid step giving about five to ten lines.
double stepFor(double maximum)
{
    // The first step giving at most ten intervals wins: maximum 0.3 gives 0.1, 37 gives 5 (7.4
    // intervals), 600 gives 100; zero or negative maxima give 0.1, and anything above 10 000 falls
    // back to 2000.
    for (double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0})
        if (maximum / step <= 10)
            return step;
    return 2000.0;
}

} // namespace

// The controls of the four views.
struct StatisticsPage::Controls {
    // Shows the current folder path; set by DirectoryListStatChange.
    QLabel* labelStatDir = nullptr;
    QPushButton* sbDirectory = nullptr;
    QPushButton* sbSaveData = nullptr;
    QPushButton* sbReadData = nullptr;
    QPushButton* sbMatrix = nullptr;
    // The five per-indicator lines under the buttons, in the order of
    // RecordingStatistics::inOrder.
    QLabel* indicatorLabels[5] = {};
    // Fundamental
    QComboBox* comboF0Source = nullptr;
    // Which recordings the F0 view keeps: all, normal, pathological or one pathology chosen in
    // comboF0Patho.
    QButtonGroup* radioF0Group = nullptr;
    QComboBox* comboF0Patho = nullptr;
    QComboBox* comboF0Gender = nullptr;
    // Which F0 picture is drawn, age scatter (0) or distribution (1).
    QButtonGroup* radioF0 = nullptr;
    QLineEdit *editF0Male = nullptr, *editF0Female = nullptr, *editF0Children = nullptr;
    QLineEdit *editF0Avg = nullptr, *editF0Ecart = nullptr;
    QLabel *labelF0Male = nullptr, *labelF0Female = nullptr, *labelF0Children = nullptr;
    QLabel *labelF0Avg = nullptr, *labelF0Ecart = nullptr;
    PaintBox* imageF0 = nullptr;
    // Correlations
    QComboBox *comboX = nullptr, *comboY = nullptr, *comboScaleX = nullptr, *comboScaleY = nullptr;
    // Shifts added to the X and Y values before correlating, each read within -100..100.
    QLineEdit *editOffsetX = nullptr, *editOffsetY = nullptr;
    QLineEdit *editMoyX = nullptr, *editMoyY = nullptr, *editEcartTypeX = nullptr, *editEcartTypeY = nullptr;
    QLineEdit* editCorrXY = nullptr;
    QLabel *labelX = nullptr, *labelY = nullptr, *labelMean = nullptr, *labelDeviation = nullptr,
           *labelOffset = nullptr, *labelScale = nullptr, *labelCorr = nullptr;
    PaintBox* imageCorr = nullptr;
    // Indicators
    QButtonGroup* radioIndicators = nullptr;
    QButtonGroup* radioSelectDuration = nullptr;
    QCheckBox *checkDateOnly = nullptr, *checkStatGraphs = nullptr, *checkStatLegend = nullptr;
    // Top of the indicator view's value axis, read within 1..100 with 5 as fallback.
    QLineEdit* editScaleY = nullptr;
    QLabel *labelScaleY = nullptr, *labelStats = nullptr;
    PaintBox* imageIndicators = nullptr;
    // Long term
    QLineEdit *editXLT = nullptr, *editYLT = nullptr;
    QButtonGroup* radioFormants = nullptr;
    QButtonGroup* radioGroupLT = nullptr;
    QCheckBox* checkFilter = nullptr;
    QPushButton* sbRedraw = nullptr;
    QLabel* labelCurves = nullptr;
    PaintBox* imageLT = nullptr;
};

// Owns the controls of the page through Qt parenting; c_ only keeps pointers, and longTerm_ holds
// the stored spectra.
StatisticsPage::StatisticsPage(const WindowContext& context, std::string& lastPlayedFile, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , lastPlayedFile_(lastPlayedFile)
    , longTerm_(std::make_unique<LongTermSpectra>())
    , c_(std::make_unique<Controls>())
    , fileList_(new QListWidget(this))
    , stringData_(nullptr)
    , sbComputeAll_(new QPushButton(this))
    , pageStats_(new QTabWidget(this))
    , labelWait_(new QLabel(this))
    , labelIndicators_(new QLabel(this))
    , timerCompute_(new QTimer(this))
    , timerBlink_(new QTimer(this))
{
    // Object names let other code and tests find each control with findChild.
    setObjectName("PageStatistics");
    fileList_->setObjectName("FileListBoxStats");
    sbComputeAll_->setObjectName("sbComputeAll");
    // Checkable so one button both starts a run (checked) and stops it (unchecked).
    sbComputeAll_->setCheckable(true);
    pageStats_->setObjectName("PageStats");
    labelWait_->setObjectName("LabelWait");
    labelWait_->setStyleSheet("color: #c00000; font-weight: bold;");
    // The label blinks by hiding; it keeps its place meanwhile, so that the
    // buttons above it (among them the one that stops the run) stay still.
    QSizePolicy waitPolicy = labelWait_->sizePolicy();
    waitPolicy.setRetainSizeWhenHidden(true);
    labelWait_->setSizePolicy(waitPolicy);
    labelWait_->hide();
    labelIndicators_->setObjectName("LabelIndicators");
    labelIndicators_->setStyleSheet("font-weight: bold;");
    // Intervals are set now; the timers only start in sbComputeAllClick.
    timerCompute_->setInterval(kComputePollMs);
    timerBlink_->setInterval(kBlinkMs);

    // Default folder chooser: a cancelled dialog gives an empty string and so no folder;
    // setChoosers can replace it.
    chooseFolder_ = [](QWidget& parent) -> std::optional<std::filesystem::path> {
        const QString chosen = QFileDialog::getExistingDirectory(&parent);
        if (chosen.isEmpty())
            return std::nullopt;
        return std::filesystem::path(chosen.toStdString());
    };
    // Default CSV chooser, opening in the current statistics folder; the bool picks the save
    // dialog over the open dialog.
    chooseCsv_ = [this](QWidget& parent, bool saving) -> std::optional<std::filesystem::path> {
        const QString filter = "EXCEL file (*.CSV *.csv);;All files (*)";
        const QString dir = QString::fromStdString(folder_.string());
        const QString chosen = saving ? QFileDialog::getSaveFileName(&parent, QString(), dir, filter)
                                      : QFileDialog::getOpenFileName(&parent, QString(), dir, filter);
        if (chosen.isEmpty())
            return std::nullopt;
        return std::filesystem::path(chosen.toStdString());
    };

    // The folder, its files and the buttons on the left.
    c_->labelStatDir = new QLabel(this);
    c_->labelStatDir->setObjectName("LabelStatDir");
    c_->labelStatDir->setWordWrap(true);
    c_->sbDirectory = new QPushButton(this);
    c_->sbDirectory->setObjectName("sbDirectory");
    c_->sbSaveData = new QPushButton(this);
    c_->sbSaveData->setObjectName("sbSaveData");
    c_->sbReadData = new QPushButton(this);
    c_->sbReadData->setObjectName("sbReadData");
    c_->sbMatrix = new QPushButton(this);
    c_->sbMatrix->setObjectName("sbMatrix");
    auto* left = new QVBoxLayout;
    left->addWidget(c_->labelStatDir);
    left->addWidget(c_->sbDirectory);
    left->addWidget(fileList_, 1);
    left->addWidget(sbComputeAll_);
    left->addWidget(c_->sbSaveData);
    left->addWidget(c_->sbReadData);
    left->addWidget(c_->sbMatrix);
    left->addWidget(labelWait_);
    // Order matches indicatorLabels and the indicator order used by showIndicatorLabels.
    const char* indicatorNames[] = {"LabelAttack", "LabelJitter", "LabelShimmer", "LabelNoise", "LabelHarmonics"};
    for (int k = 0; k < 5; ++k) {
        c_->indicatorLabels[k] = new QLabel(this);
        c_->indicatorLabels[k]->setObjectName(indicatorNames[k]);
        left->addWidget(c_->indicatorLabels[k]);
    }
    left->addWidget(labelIndicators_);

    // Each tab is a plain widget that the build function then fills; tab order here fixes the
    // indexes used by redrawView and kTabs.
    const auto page = [this](const char* name) {
        auto* widget = new QWidget(pageStats_);
        widget->setObjectName(name);
        pageStats_->addTab(widget, QString());
        return widget;
    };
    // The tabs must be built before the connects below, since they create the controls being
    // connected, including sbRedraw and the combos.
    buildTable(*page("TabTable"));
    buildF0(*page("TabF0"));
    buildCorrelation(*page("TabCorrelation"));
    buildIndicators(*page("TabIndicators"));
    buildLongTerm(*page("TabLongTerm"));

    auto* layout = new QHBoxLayout(this);
    // The left column takes one part of the width and the tabs four.
    layout->addLayout(left, 1);
    layout->addWidget(pageStats_, 4);

    connect(fileList_, &QListWidget::currentRowChanged, this, [this] { FileListBoxStatsChange(); });
    connect(sbComputeAll_, &QPushButton::clicked, this, [this] { sbComputeAllClick(); });
    connect(c_->sbDirectory, &QPushButton::clicked, this, [this] { sbDirectoryClick(); });
    connect(c_->sbSaveData, &QPushButton::clicked, this, [this] { sbSaveDataClick(); });
    connect(c_->sbReadData, &QPushButton::clicked, this, [this] { sbReadDataClick(); });
    connect(c_->sbMatrix, &QPushButton::clicked, this, [this] { sbMatrixClick(); });
    connect(c_->sbRedraw, &QPushButton::clicked, this, [this] { sbRedrawClick(); });
    // Switching tab repaints the new view from the current table.
    connect(pageStats_, &QTabWidget::currentChanged, this, [this] { redrawView(); });
    connect(timerCompute_, &QTimer::timeout, this, [this] { TimerComputeTimer(); });
    connect(timerBlink_, &QTimer::timeout, this, [this] { TimerBlinkTimer(); });
    // Any change of a view control redraws only the current tab; a change on a hidden tab is seen
    // when that tab is opened.
    for (QComboBox* combo : {c_->comboF0Source, c_->comboF0Patho, c_->comboF0Gender, c_->comboX, c_->comboY,
             c_->comboScaleX, c_->comboScaleY})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { redrawView(); });
    for (QButtonGroup* group : {c_->radioF0Group, c_->radioF0, c_->radioIndicators, c_->radioSelectDuration,
             c_->radioFormants, c_->radioGroupLT})
        connect(group, &QButtonGroup::idClicked, this, [this] { redrawView(); });
    for (QCheckBox* check : {c_->checkDateOnly, c_->checkStatGraphs, c_->checkStatLegend, c_->checkFilter})
        connect(check, &QCheckBox::toggled, this, [this] { redrawView(); });
    // editingFinished fires on Enter or focus loss, so a redraw does not run on each typed
    // character.
    for (QLineEdit* edit : {c_->editOffsetX, c_->editOffsetY, c_->editScaleY, c_->editXLT, c_->editYLT})
        connect(edit, &QLineEdit::editingFinished, this, [this] { redrawView(); });
    // The page filters resize events of the four boxes so eventFilter can redraw at the new size.
    for (PaintBox* box : {c_->imageF0, c_->imageCorr, c_->imageIndicators, c_->imageLT}) {
        box->setMinimumSize(300, 200);
        box->installEventFilter(this);
    }

    // Fills every text and the pathology list once the controls exist.
    UpdateOptions();
}

StatisticsPage::~StatisticsPage() = default;

// Replaces the dialogs used to pick a folder or a CSV file.
void StatisticsPage::setChoosers(FolderChooser folder, CsvChooser csv)
{
    chooseFolder_ = std::move(folder);
    chooseCsv_ = std::move(csv);
}

Language StatisticsPage::language() const
{
    return context_.state.language();
}

QString StatisticsPage::text(const TriText& t) const
{
    return QString::fromUtf8(t.in(language()));
}

// The poll timer runs exactly while a compute-all run is being followed.
bool StatisticsPage::computing() const
{
    return timerCompute_->isActive();
}

// Count of long-term spectra stored since the last clear, both groups together.
int StatisticsPage::storedCurves() const
{
    return longTerm_->count();
}

// --- Building the tabs -------------------------------------------------------------------------------------

void StatisticsPage::buildTable(QWidget& page)
{
    // The table widget shows table_; it is read-only, as rows come from analyses or a CSV file.
    stringData_ = new QTableWidget(&page);
    stringData_->setObjectName("StringData");
    // Column count is fixed by kStatisticsColumns, which showRow also loops over.
    stringData_->setColumnCount(kStatisticsColumns);
    stringData_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringData_->verticalHeader()->setDefaultSectionSize(20);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(stringData_);
}

void StatisticsPage::buildF0(QWidget& page)
{
    // Creates the F0 controls; their texts are set later by setTexts.
    Controls& c = *c_;
    c.comboF0Source = new QComboBox(&page);
    c.comboF0Source->setObjectName("ComboF0Source");
    c.comboF0Patho = new QComboBox(&page);
    c.comboF0Patho->setObjectName("ComboF0Patho");
    // Keeps the combo wide enough for code-and-label items without growing with the longest one.
    c.comboF0Patho->setMinimumContentsLength(24);
    c.comboF0Patho->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c.comboF0Gender = new QComboBox(&page);
    c.comboF0Gender->setObjectName("ComboF0Gender");
    c.radioF0Group = new QButtonGroup(&page);
    c.radioF0Group->setObjectName("RadioF0Group");
    c.radioF0 = new QButtonGroup(&page);
    c.radioF0->setObjectName("RadioF0");
    auto* groups = new QVBoxLayout;
    const char* groupNames[] = {"RadioF0All", "RadioF0Normal", "RadioF0Patho", "RadioF0One"};
    for (int i = 0; i < 4; ++i)
        addRadio(*c.radioF0Group, *groups, i, groupNames[i]);
    auto* views = new QVBoxLayout;
    addRadio(*c.radioF0, *views, 0, "RadioF0Age");
    addRadio(*c.radioF0, *views, 1, "RadioF0Distr");
    // Defaults: all recordings, distribution view.
    c.radioF0Group->button(0)->setChecked(true);
    c.radioF0->button(1)->setChecked(true);
    c.editF0Male = readOnlyEdit(page, "EditF0Male");
    c.editF0Female = readOnlyEdit(page, "EditF0Female");
    c.editF0Children = readOnlyEdit(page, "EditF0Children");
    c.editF0Avg = readOnlyEdit(page, "EditF0Avg");
    c.editF0Ecart = readOnlyEdit(page, "EditF0Ecart");
    auto* figures = new QGridLayout;
    QLabel** labels[] = {&c.labelF0Male, &c.labelF0Female, &c.labelF0Children, &c.labelF0Avg, &c.labelF0Ecart};
    // Rows of the figures grid pair a label with its read-only value: men, women, children, mean
    // and deviation.
    QLineEdit* edits[] = {c.editF0Male, c.editF0Female, c.editF0Children, c.editF0Avg, c.editF0Ecart};
    for (int i = 0; i < 5; ++i) {
        *labels[i] = new QLabel(&page);
        figures->addWidget(*labels[i], i, 0);
        figures->addWidget(edits[i], i, 1);
    }
    auto* choices = new QVBoxLayout;
    choices->addWidget(c.comboF0Source);
    choices->addLayout(groups);
    choices->addWidget(c.comboF0Patho);
    choices->addWidget(c.comboF0Gender);
    choices->addLayout(views);
    choices->addLayout(figures);
    choices->addStretch(1);
    c.imageF0 = new PaintBox(&page, "ImageF0");
    auto* layout = new QHBoxLayout(&page);
    layout->addLayout(choices);
    layout->addWidget(c.imageF0, 1);
}

void StatisticsPage::buildCorrelation(QWidget& page)
{
    // Builds a grid with X in column 1 and Y in column 2, and row titles in column 0.
    Controls& c = *c_;
    const auto combo = [&page](const char* name) {
        auto* box = new QComboBox(&page);
        box->setObjectName(name);
        return box;
    };
    c.comboX = combo("ComboX");
    c.comboY = combo("ComboY");
    c.comboScaleX = combo("ComboScaleX");
    c.comboScaleY = combo("ComboScaleY");
    // Offsets start at zero, which leaves the values unchanged.
    c.editOffsetX = new QLineEdit("0.0", &page);
    c.editOffsetX->setObjectName("EditOffsetX");
    c.editOffsetY = new QLineEdit("0.0", &page);
    c.editOffsetY->setObjectName("EditOffsetY");
    c.editMoyX = readOnlyEdit(page, "EditMoyX");
    c.editMoyY = readOnlyEdit(page, "EditMoyY");
    c.editEcartTypeX = readOnlyEdit(page, "EditEcartTypeX");
    c.editEcartTypeY = readOnlyEdit(page, "EditEcartTypeY");
    c.editCorrXY = readOnlyEdit(page, "EditCorrXY");
    for (QLabel** label : {&c.labelX, &c.labelY, &c.labelMean, &c.labelDeviation, &c.labelOffset, &c.labelScale,
             &c.labelCorr})
        *label = new QLabel(&page);
    auto* grid = new QGridLayout;
    grid->addWidget(c.labelX, 0, 1);
    grid->addWidget(c.labelY, 0, 2);
    grid->addWidget(c.comboX, 1, 1);
    grid->addWidget(c.comboY, 1, 2);
    grid->addWidget(c.labelScale, 2, 0);
    grid->addWidget(c.comboScaleX, 2, 1);
    grid->addWidget(c.comboScaleY, 2, 2);
    grid->addWidget(c.labelOffset, 3, 0);
    grid->addWidget(c.editOffsetX, 3, 1);
    grid->addWidget(c.editOffsetY, 3, 2);
    grid->addWidget(c.labelMean, 4, 0);
    grid->addWidget(c.editMoyX, 4, 1);
    grid->addWidget(c.editMoyY, 4, 2);
    grid->addWidget(c.labelDeviation, 5, 0);
    grid->addWidget(c.editEcartTypeX, 5, 1);
    grid->addWidget(c.editEcartTypeY, 5, 2);
    grid->addWidget(c.labelCorr, 6, 0);
    grid->addWidget(c.editCorrXY, 6, 1);
    // The empty stretch row keeps the grid at the top of the tab.
    grid->setRowStretch(7, 1);
    c.imageCorr = new PaintBox(&page, "ImageCorr");
    auto* layout = new QHBoxLayout(&page);
    layout->addLayout(grid);
    layout->addWidget(c.imageCorr, 1);
}

void StatisticsPage::buildIndicators(QWidget& page)
{
    // Builds the indicator choices: one radio per indicator plus id 5 for all, then the duration
    // radios.
    Controls& c = *c_;
    c.radioIndicators = new QButtonGroup(&page);
    c.radioIndicators->setObjectName("RadioIndicators");
    c.radioSelectDuration = new QButtonGroup(&page);
    c.radioSelectDuration->setObjectName("RadioSelectDuration");
    auto* choices = new QVBoxLayout;
    // Ids 0 to 4 are single indicators and id 5 shows all five together; drawIndicators relies on
    // these ids.
    for (int i = 0; i <= 5; ++i)
        addRadio(*c.radioIndicators, *choices, i, ("RadioIndicator" + std::to_string(i)).c_str());
    choices->addSpacing(8);
    addRadio(*c.radioSelectDuration, *choices, 0, "RadioWholeSound");
    addRadio(*c.radioSelectDuration, *choices, 1, "RadioOneSecond");
    // Defaults: all indicators over the whole sound.
    c.radioIndicators->button(5)->setChecked(true);
    c.radioSelectDuration->button(0)->setChecked(true);
    c.checkDateOnly = new QCheckBox(&page);
    c.checkDateOnly->setObjectName("CheckDateOnly");
    c.checkStatGraphs = new QCheckBox(&page);
    c.checkStatGraphs->setObjectName("CheckStatGraphs");
    // The average lines and the legend are drawn by default.
    c.checkStatGraphs->setChecked(true);
    c.checkStatLegend = new QCheckBox(&page);
    c.checkStatLegend->setObjectName("CheckStatLegend");
    c.checkStatLegend->setChecked(true);
    c.editScaleY = new QLineEdit("5", &page);
    c.editScaleY->setObjectName("EditScaleY");
    c.editScaleY->setMaximumWidth(90);
    c.labelScaleY = new QLabel(&page);
    c.labelStats = new QLabel(&page);
    c.labelStats->setObjectName("LabelStats");
    for (QWidget* w : std::initializer_list<QWidget*>{c.checkDateOnly, c.checkStatGraphs, c.checkStatLegend,
             c.labelScaleY, c.editScaleY, c.labelStats})
        choices->addWidget(w);
    choices->addStretch(1);
    c.imageIndicators = new PaintBox(&page, "ImageIndicators");
    auto* layout = new QHBoxLayout(&page);
    layout->addLayout(choices);
    layout->addWidget(c.imageIndicators, 1);
}

void StatisticsPage::buildLongTerm(QWidget& page)
{
    // Builds the long-term controls; these texts stay in English whatever the language.
    Controls& c = *c_;
    // Defaults of 5000 Hz and 60 dB match the fallbacks used by drawLongTerm.
    c.editXLT = new QLineEdit("5000", &page);
    c.editXLT->setObjectName("EditXLT");
    c.editYLT = new QLineEdit("60", &page);
    c.editYLT->setObjectName("EditYLT");
    c.radioFormants = new QButtonGroup(&page);
    c.radioFormants->setObjectName("RadioFormants");
    c.radioGroupLT = new QButtonGroup(&page);
    c.radioGroupLT->setObjectName("RadioGroupLT");
    auto* choices = new QVBoxLayout;
    choices->addWidget(new QLabel("Frequency max (Hz)", &page));
    choices->addWidget(c.editXLT);
    choices->addWidget(new QLabel("Amplitude max (dB)", &page));
    choices->addWidget(c.editYLT);
    choices->addSpacing(8);
    for (int i = 0; i < 4; ++i)
        addRadio(*c.radioFormants, *choices, i, ("RadioFormants" + std::to_string(i)).c_str());
    choices->addSpacing(8);
    addRadio(*c.radioGroupLT, *choices, 0, "RadioPatients");
    addRadio(*c.radioGroupLT, *choices, 1, "RadioNormal");
    // Defaults: no formant zones, patients group.
    c.radioFormants->button(0)->setChecked(true);
    c.radioGroupLT->button(0)->setChecked(true);
    c.checkFilter = new QCheckBox("Smooth spectrum", &page);
    c.checkFilter->setObjectName("CheckFilter");
    c.sbRedraw = new QPushButton("Redraw", &page);
    c.sbRedraw->setObjectName("sbRedraw");
    c.labelCurves = new QLabel(&page);
    c.labelCurves->setObjectName("LabelCurves");
    choices->addWidget(c.checkFilter);
    choices->addWidget(c.sbRedraw);
    choices->addWidget(c.labelCurves);
    choices->addStretch(1);
    c.imageLT = new PaintBox(&page, "ImageLT");
    auto* layout = new QHBoxLayout(&page);
    layout->addLayout(choices);
    layout->addWidget(c.imageLT, 1);
}

// --- Texts and lists ---------------------------------------------------------------------------------------

void StatisticsPage::setTexts()
{
    // Sets every text from the current language, keeping the choices of combos that are refilled.
    Controls& c = *c_;
    // While a run is going, the button shows its progress percentage, which must not be
    // overwritten.
    if (!computing())
        sbComputeAll_->setText(text(kComputeAll));
    c.sbDirectory->setText(text(kFolder));
    c.sbSaveData->setText(text(kSaveCsv));
    c.sbReadData->setText(text(kReadCsv));
    c.sbMatrix->setText(text(kMatrix));
    labelWait_->setText(text(kWait));
    for (int i = 0; i < pageStats_->count(); ++i)
        pageStats_->setTabText(i, text(kTabs[i]));

    const StatisticsRow header = statisticsHeader(language());
    {
        // Blocking signals stops the clear and refill from triggering redraws with a half-filled
        // combo.
        const QSignalBlocker quiet(c.comboF0Source);
        // The first fill has no current item (-1), so the index is floored to zero.
        const int source = std::max(0, c.comboF0Source->currentIndex());
        c.comboF0Source->clear();
        c.comboF0Source->addItem(utf8(header[StatColumn::MeanF0]));
        c.comboF0Source->addItem(utf8(header[StatColumn::HarmonicPoverty1s]));
        c.comboF0Source->setCurrentIndex(source);
    }
    for (int i = 0; i < 4; ++i)
        c.radioF0Group->button(i)->setText(text(kF0Groups[i]));
    {
        const QSignalBlocker quiet(c.comboF0Gender);
        const int gender = std::max(0, c.comboF0Gender->currentIndex());
        c.comboF0Gender->clear();
        for (const TriText& t : kF0Genders)
            c.comboF0Gender->addItem(text(t));
        c.comboF0Gender->setCurrentIndex(gender);
    }
    for (int i = 0; i < 2; ++i)
        c.radioF0->button(i)->setText(text(kF0Views[i]));
    c.labelF0Male->setText(QString::fromUtf8(languageText(1, language())));
    c.labelF0Female->setText(QString::fromUtf8(languageText(3, language())));
    c.labelF0Children->setText(QString::fromUtf8(languageText(4, language())));
    c.labelF0Avg->setText(text({"Moyenne", "Average", "Media"}));
    c.labelF0Ecart->setText(text({"Ecart type", "Std deviation", "Desviación"}));

    // Before the first fill the index is -1; X then defaults to item 0 and Y to item 1, so the
    // first plot compares two different items.
    for (QComboBox* combo : {c.comboX, c.comboY}) {
        const QSignalBlocker quiet(combo);
        const int item = combo->currentIndex();
        combo->clear();
        for (int i = 0; i < kCorrelationItems; ++i)
            combo->addItem(utf8(correlationItemName(i, language())));
        combo->setCurrentIndex(item >= 0 ? item : (combo == c.comboX ? 0 : 1));
    }
    for (QComboBox* combo : {c.comboScaleX, c.comboScaleY}) {
        const QSignalBlocker quiet(combo);
        const int scale = combo->currentIndex();
        combo->clear();
        for (int i = 0; i < kCorrelationScales; ++i)
            combo->addItem(utf8(correlationScaleName(i, language())));
        // A new scale combo starts on scale 1.
        combo->setCurrentIndex(scale >= 0 ? scale : 1);
    }
    c.labelX->setText("X");
    c.labelY->setText("Y");
    c.labelScale->setText(text({"Echelle", "Scale", "Escala"}));
    c.labelOffset->setText(text({"Décalage", "Offset", "Desplazamiento"}));
    c.labelMean->setText(text({"Moyenne", "Average", "Media"}));
    c.labelDeviation->setText(text({"Ecart type", "Std deviation", "Desviación"}));
    c.labelCorr->setText(text({"Corrélation", "Correlation", "Correlación"}));

    // Indicator names come from the shared language texts, in the same order as the radio ids.
    for (int i = 0; i < 5; ++i)
        c.radioIndicators->button(i)->setText(QString::fromUtf8(languageText(kTextFirstIndicator + i, language())));
    c.radioIndicators->button(5)->setText(text(kAllIndicators));
    for (int i = 0; i < 2; ++i)
        c.radioSelectDuration->button(i)->setText(text(kDurations[i]));
    c.checkDateOnly->setText(text(kDatesOnly));
    c.checkStatGraphs->setText(text(kStatGraphs));
    c.checkStatLegend->setText(text(kLegend));
    c.labelScaleY->setText(text({"Echelle verticale", "Vertical scale", "Escala vertical"}));
    for (int i = 0; i < 4; ++i)
        c.radioFormants->button(i)->setText(text(kFormants[i]));
    for (int i = 0; i < 2; ++i)
        c.radioGroupLT->button(i)->setText(text(kGroupsLT[i]));
}

// Runs on a language change as well as at construction: texts, pathology list and header are
// rebuilt, and stored curves are dropped.
void StatisticsPage::UpdateOptions()
{
    setTexts();
    QComboBox& patho = *c_->comboF0Patho;
    {
        const QSignalBlocker quiet(&patho);
        patho.clear();
        for (const VoiceDisorder& entry : context_.state.referenceFiles.voiceDisorders.entries()) {
            char code[8];
            // The code is zero padded to four digits, so code 42 gives "0042-" followed by the
            // trimmed label.
            std::snprintf(code, sizeof code, "%04d", entry.code);
            patho.addItem(QString::fromUtf8(code) + "-" + utf8(entry.label).trimmed());
        }
        // With no reference entries the combo still holds one item, so currentText is never empty
        // for drawF0.
        if (patho.count() == 0)
            patho.addItem(text(kNoClassification));
        patho.setCurrentIndex(0);
    }
    fileList_->clearSelection();
    // Long-term curves are cleared here, so they reflect only analyses made after the last
    // UpdateOptions or compute-all start.
    longTerm_->clear();
    table_.header = statisticsHeader(language());
    showTable();
}

void StatisticsPage::PageMediathequeChange()
{
    // Opening the page shows the default statistics folder.
    DirectoryListStatChange(context_.folders.path("stats"));
}

void StatisticsPage::sbDirectoryClick()
{
    // A cancelled dialog leaves the folder unchanged.
    if (const auto chosen = chooseFolder_(*this))
        DirectoryListStatChange(*chosen);
}

void StatisticsPage::DirectoryListStatChange(const std::filesystem::path& folder)
{
    // A run on the old folder is stopped first: unchecking and calling the click handler stops it
    // and finishes as a user stop would.
    if (computing()) {
        sbComputeAll_->setChecked(false);
        sbComputeAllClick();
    }
    folder_ = folder;
    c_->labelStatDir->setText(QString::fromStdString(folder_.string()));
    // The list and the table are rebuilt together for the new folder.
    UpdateFileListBoxStats();
}

void StatisticsPage::UpdateFileListBoxStats()
{
    // Signals are blocked while refilling, so clearing and adding items does not select a row and
    // start an analysis.
    const std::vector<std::string> names = wavFileNames(folder_);
    {
        const QSignalBlocker quiet(fileList_);
        fileList_->clear();
        for (const std::string& name : names)
            fileList_->addItem(QString::fromStdString(name));
    }
    // The table gets one fresh row per file name, in list order, which keeps row index equal to
    // list index.
    table_.reset(language(), names);
    showTable();
}

void StatisticsPage::showTable()
{
    // Sets rows and header, then writes every row; columns are then fitted to their contents.
    stringData_->setRowCount(static_cast<int>(table_.rows.size()));
    QStringList header;
    for (const std::string& cell : table_.header)
        header << utf8(cell);
    stringData_->setHorizontalHeaderLabels(header);
    for (int row = 0; row < static_cast<int>(table_.rows.size()); ++row)
        showRow(row);
    stringData_->resizeColumnsToContents();
}

void StatisticsPage::showRow(int row)
{
    // A new item per cell replaces the one already in that cell.
    const StatisticsRow& cells = table_.rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < kStatisticsColumns; ++column) {
        auto* item = new QTableWidgetItem(utf8(cells[static_cast<std::size_t>(column)]));
        // The file name in column 0 stays left aligned; number columns are right aligned.
        if (column > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stringData_->setItem(row, column, item);
    }
}

// When the recording failed to load, all labels are emptied rather than showing old values.
void StatisticsPage::showIndicatorLabels(const RecordingStatistics& recording)
{
    const auto values = recording.whole.inOrder();
    for (int k = 0; k < 5; ++k) {
        c_->indicatorLabels[k]->setText(
            recording.loaded ? indicatorLabelText(k, values[static_cast<std::size_t>(k)], language()) : QString());
    }
    labelIndicators_->setText(recording.loaded ? indicatorCountText(recording.whole, language()) : QString());
}

// --- Computing -----------------------------------------------------------------------------------------------

void StatisticsPage::FileListBoxStatsChange()
{
    // A selection made during a compute-all run is ignored; the run fills that row itself.
    const int index = fileList_->currentRow();
    if (index >= 0 && !computing())
        DoComputeStatsOn(index);
}

void StatisticsPage::takeRecording(int index, const RecordingAnalysis& analysis)
{
    // Indexes outside the table are dropped, so a result for a row that no longer exists changes
    // nothing.
    if (index < 0 || index >= static_cast<int>(table_.rows.size()))
        return;
    fillStatisticsRow(table_.rows[static_cast<std::size_t>(index)], analysis.statistics);
    showRow(index);
    showIndicatorLabels(analysis.statistics);
    if (analysis.statistics.loaded) {
        // A pathology code below 1000 files the spectrum with the normal group; for example code
        // 1203 goes to the patients.
        const bool normal = readRecordingName(analysis.statistics.fileName).pathologyCode < 1000;
        longTerm_->add(analysis.longTerm, normal);
    }
}

void StatisticsPage::tableOfTheList()
{
    // Rebuilds the table only when its file column differs from the list, in count or in any name;
    // a table read from CSV for the same files is kept as it is.
    bool same = static_cast<int>(table_.rows.size()) == fileList_->count();
    for (int i = 0; same && i < fileList_->count(); ++i)
        same = table_.rows[static_cast<std::size_t>(i)][StatColumn::File] == fileList_->item(i)->text().toStdString();
    if (same)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < fileList_->count(); ++i)
        names.push_back(fileList_->item(i)->text().toStdString());
    table_.reset(language(), names);
    showTable();
}

void StatisticsPage::DoComputeStatsOn(int index)
{
    // Analyses one file synchronously and writes its row; runs on the UI thread.
    const QListWidgetItem* item = fileList_->item(index);
    if (item == nullptr)
        return;
    // Aligns the table with the list first, so the index written by takeRecording is the right
    // row.
    tableOfTheList();
    const std::string path = (folder_ / item->text().toStdString()).string();
    // The analysed file becomes the library's last played file, as on the database page.
    lastPlayedFile_ = path;
    // Each analysis gets a fresh AnalysisState.
    auto state = std::make_unique<AnalysisState>();
    takeRecording(index, analyseRecording(*state, path, context_.errors));
}

void StatisticsPage::sbComputeAllClick()
{
    // An unchecked button means the user stopped the run; results already finished are still taken
    // by finishComputeAll.
    if (!sbComputeAll_->isChecked()) {
        run_.stop();
        finishComputeAll();
        return;
    }
    std::vector<std::string> paths;
    for (int i = 0; i < fileList_->count(); ++i)
        paths.push_back((folder_ / fileList_->item(i)->text().toStdString()).string());
    // An empty folder gives nothing to run, so the button goes back to unchecked.
    if (paths.empty()) {
        sbComputeAll_->setChecked(false);
        return;
    }
    tableOfTheList();
    // Curves are cleared so the long-term view shows only this run's recordings.
    longTerm_->clear();
    sbComputeAll_->setText("0 %");
    labelWait_->show();
    run_.start(std::move(paths));
    // Both timers start only after run_ holds its paths, since the poll reads run_ at once.
    timerCompute_->start();
    timerBlink_->start();
}

void StatisticsPage::TimerComputeTimer()
{
    // The total is read once, before the callback runs for each result finished since the last
    // poll.
    const int files = run_.total();
    run_.takeFinished([&](int index, const RecordingAnalysis& analysis) {
        takeRecording(index, analysis);
        // Progress uses the row index over total plus one: row 4 of 10 files gives 400/11 = 36.36,
        // shown as 36 %.
        sbComputeAll_->setText(QString::number(roundEven(index * 100.0 / (files + 1))) + " %");
    });
    // Tab 3 is the indicators view, redrawn at each poll so its bars grow during the run.
    if (pageStats_->currentIndex() == 3)
        drawIndicators();
    if (!run_.running())
        finishComputeAll();
}

// Also called on a user stop, so it collects any result finished since the last poll before
// stopping the timers.
void StatisticsPage::finishComputeAll()
{
    run_.takeFinished([&](int index, const RecordingAnalysis& analysis) { takeRecording(index, analysis); });
    timerCompute_->stop();
    timerBlink_->stop();
    labelWait_->hide();
    // Unchecking and resetting the text restores the button for a next run.
    sbComputeAll_->setChecked(false);
    sbComputeAll_->setText(text(kComputeAll));
    stringData_->resizeColumnsToContents();
    redrawView();
    // Files the run could not analyse are listed one per line in a single message.
    if (!run_.failures().empty()) {
        const TriText title = {"Fichiers illisibles", "Unreadable files", "Archivos ilegibles"};
        std::string lines;
        for (const std::string& failure : run_.failures())
            lines += failure + "\n";
        context_.errors.ShowMessage(lines, title.in(language()));
    }
}

void StatisticsPage::TimerBlinkTimer()
{
    // Toggles the wait label; its kept size stops the layout from moving at each blink.
    labelWait_->setVisible(labelWait_->isHidden());
}

// --- Files ---------------------------------------------------------------------------------------------------

void StatisticsPage::sbSaveDataClick()
{
    // The CSV is written from table_ as it stands, including rows not yet analysed.
    const auto file = chooseCsv_(*this, true);
    if (!file)
        return;
    if (!writeStatisticsCsv(table_, language(), *file)) {
        const TriText message = {"Impossible d'écrire le fichier ", "Cannot write the file ",
            "No se puede escribir el archivo "};
        context_.errors.ShowMessage(message.in(language()) + file->string(), "CSV");
    }
}

void StatisticsPage::sbReadDataClick()
{
    const auto file = chooseCsv_(*this, false);
    if (!file)
        return;
    // A failed read leaves the page as it was; on success the table and the current view are
    // redrawn from the file's rows.
    if (!readStatisticsCsv(*file, language(), table_)) {
        const TriText message = {"Fichier vide ou illisible : ", "Empty or unreadable file: ",
            "Archivo vacío o ilegible: "};
        context_.errors.ShowMessage(message.in(language()) + file->string(), "CSV");
        return;
    }
    showTable();
    redrawView();
}

void StatisticsPage::sbMatrixClick()
{
    // The matrix goes into the current statistics folder under a fixed name, with a message on
    // success and on failure.
    const std::filesystem::path file = folder_ / kMatrixFileName;
    if (writeCorrelationMatrix(table_, language(), file)) {
        const TriText written = {"Matrice écrite dans ", "Matrix written to ", "Matriz escrita en "};
        context_.errors.ShowMessage(written.in(language()) + file.string(), text(kMatrix).toStdString());
    } else {
        const TriText failed = {"Impossible d'écrire ", "Cannot write ", "No se puede escribir "};
        context_.errors.ShowMessage(failed.in(language()) + file.string(), text(kMatrix).toStdString());
    }
}

void StatisticsPage::sbRedrawClick()
{
    redrawView();
}

void StatisticsPage::redrawView()
{
    // Tab 0 is the table, which needs no drawing; tabs 1 to 4 are the painted views.
    switch (pageStats_->currentIndex()) {
    case 1: drawF0(); break;
    case 2: drawCorrelation(); break;
    case 3: drawIndicators(); break;
    case 4: drawLongTerm(); break;
    default: break;
    }
}

// --- Views ---------------------------------------------------------------------------------------------------

bool StatisticsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only a resize of the paint box on the current tab redraws; boxes of hidden tabs are drawn
    // when their tab is opened.
    if (event->type() == QEvent::Resize && watched == pageStats_->currentWidget()->findChild<PaintBox*>())
        redrawView();
    return QWidget::eventFilter(watched, event);
}

void StatisticsPage::drawF0()
{
    // Filters the table through the F0 choices, shows the counts and statistics, then paints the
    // chosen picture.
    Controls& c = *c_;
    F0Selection selection;
    // Source item 1 takes the HarmonicPoverty1s column instead of MeanF0.
    selection.sourceColumn = c.comboF0Source->currentIndex() == 1 ? StatColumn::HarmonicPoverty1s : StatColumn::MeanF0;
    // An unchecked group (id -1) is floored to 0, the first group.
    selection.group = static_cast<F0Group>(std::max(0, c.radioF0Group->checkedId()));
    // The string is kept in a local so the selection refers to text that lives through
    // computeF0Distribution.
    const std::string pathology = c.comboF0Patho->currentText().toStdString();
    selection.pathology = pathology;
    selection.gender = static_cast<F0Gender>(std::max(0, c.comboF0Gender->currentIndex()));
    const F0Distribution d = computeF0Distribution(table_, selection);
    c.editF0Male->setText(QString::number(d.men));
    c.editF0Female->setText(QString::number(d.women));
    c.editF0Children->setText(QString::number(d.children));
    c.editF0Avg->setText(fixed(d.mean, 2));
    c.editF0Ecart->setText(fixed(d.deviation, 2));

    PaintBox& box = *c.imageF0;
    // The image is resized to the box before it is cleared and painted.
    box.syncImageSize();
    QImage& image = box.image();
    image.fill(Qt::white);
    QPainter p(&image);
    if (c.radioF0->checkedId() == 0) {
        // F0 against age, one colour per category.
        const Plot plot = plotIn(image, 100, 500);
        drawAxes(p, plot, 10, 50, text({"Age", "Age", "Edad"}), text(kF0Axis), 0, 0);
        for (int r : d.keptRows) {
            const StatisticsRow& row = table_.rows[static_cast<std::size_t>(r)];
            double age = 0, f0 = 0;
            readCell(row[StatColumn::Age], 0, 100, age);
            readCell(row[static_cast<std::size_t>(selection.sourceColumn)], 0, 500, f0);
            // "F" draws pink, "H" or "M" blue, and any other value green.
            const QColor colour = row[StatColumn::Gender] == "F" ? QColor(210, 40, 90)
                : (row[StatColumn::Gender] == "H" || row[StatColumn::Gender] == "M") ? QColor(30, 80, 200)
                                                                                       : QColor(30, 150, 60);
            p.fillRect(plot.x(age) - 3, plot.y(f0) - 3, 6, 6, colour);
        }
    } else {
        // The floor of 0.1 keeps an empty distribution from giving a zero-height axis.
        double highest = 0.1;
        for (double probability : d.probability)
            highest = std::max(highest, probability);
        // The axis top is the highest probability rounded up to a tenth: 0.23 gives 0.3.
        const double yMax = std::ceil(highest * 10) / 10;
        const Plot plot = plotIn(image, 600, yMax);
        // Axis runs to 600 Hz; below a top of 1 the probabilities get two decimals.
        drawAxes(p, plot, 100, stepFor(yMax), text(kF0Axis), text(kProbability), 0, yMax < 1 ? 2 : 1);
        // Bin b is centred on b×10 Hz and drawn 5 Hz each side; bin 0 is skipped and bins past 600
        // Hz are not drawn.
        for (int bin = 1; bin < F0Distribution::kBins && bin * 10 <= 600; ++bin) {
            const double probability = d.probability[static_cast<std::size_t>(bin)];
            if (probability <= 0)
                continue;
            const int left = plot.x(bin * 10 - 5);
            const int right = plot.x(bin * 10 + 5);
            p.fillRect(QRect(QPoint(left, plot.y(probability)), QPoint(right - 1, plot.area.bottom())),
                QColor(60, 110, 190));
        }
    }
    box.update();
}

void StatisticsPage::drawCorrelation()
{
    Controls& c = *c_;
    // Combos without a current item are floored to the first item.
    const int itemX = std::max(0, c.comboX->currentIndex());
    const int itemY = std::max(0, c.comboY->currentIndex());
    const CorrelationResult r = correlate(table_, itemX, itemY, typedNumber(*c.editOffsetX, 0, -100, 100),
        typedNumber(*c.editOffsetY, 0, -100, 100));
    // Without points, means and deviations are left empty instead of showing numbers for no data.
    const bool any = !r.points.empty();
    c.editMoyX->setText(any ? fixed(r.meanX, 2) : QString());
    c.editMoyY->setText(any ? fixed(r.meanY, 2) : QString());
    c.editEcartTypeX->setText(any ? fixed(r.deviationX, 2) : QString());
    c.editEcartTypeY->setText(any ? fixed(r.deviationY, 2) : QString());
    // A coefficient that cannot be computed comes back as NaN and is shown as a dash.
    c.editCorrXY->setText(std::isnan(r.coefficient) ? QString("-") : fixed(r.coefficient, 2));

    // The scale combo index selects the axis maximum and grid step from the shared scale table.
    const CorrelationScale scaleX = kCorrelationScaleTable[static_cast<std::size_t>(std::max(0, c.comboScaleX->currentIndex()))];
    const CorrelationScale scaleY = kCorrelationScaleTable[static_cast<std::size_t>(std::max(0, c.comboScaleY->currentIndex()))];
    PaintBox& box = *c.imageCorr;
    box.syncImageSize();
    QImage& image = box.image();
    image.fill(Qt::white);
    QPainter p(&image);
    const Plot plot = plotIn(image, scaleX.maximum, scaleY.maximum);
    // Axis numbers get one decimal only when the grid step is below 1.
    drawAxes(p, plot, scaleX.gridStep, scaleY.gridStep, c.comboX->currentText(), c.comboY->currentText(),
        scaleX.gridStep < 1 ? 1 : 0, scaleY.gridStep < 1 ? 1 : 0);
    // Clipping keeps points and labels beyond the chosen scales inside the frame; one pixel is
    // added so the right and bottom edges stay visible.
    p.setClipRect(plot.area.adjusted(0, 0, 1, 1));
    for (const CorrelationPoint& point : r.points) {
        const int x = plot.x(point.x);
        const int y = plot.y(point.y);
        p.fillRect(x - 3, y - 3, 6, 6, QColor(30, 80, 200));
        p.setPen(QColor(128, 128, 128));
        // Each point carries its label in grey, just right of its square.
        p.drawText(x + 5, y - 3, utf8(point.label));
    }
    box.update();
}

void StatisticsPage::drawIndicators()
{
    Controls& c = *c_;
    // Duration id 1 reads the one-second-after-attack columns instead of the whole-sound ones.
    const bool oneSecond = c.radioSelectDuration->checkedId() == 1;
    const int chosen = c.radioIndicators->checkedId();
    const double yMax = typedNumber(*c.editScaleY, 5, 1, 100);
    std::vector<int> indicators;
    // All five (id 5) or the single chosen one are drawn, skipping any indicator that has no
    // column for the chosen duration.
    for (int k = 0; k < 5; ++k)
        if ((chosen == 5 || chosen == k) && indicatorColumn(k, oneSecond) >= 0)
            indicators.push_back(k);

    PaintBox& box = *c.imageIndicators;
    box.syncImageSize();
    QImage& image = box.image();
    image.fill(Qt::white);
    QPainter p(&image);
    const int files = static_cast<int>(table_.rows.size());
    // One x unit per file; with no rows the x maximum stays 1 so the mapping never divides by
    // zero.
    const Plot plot = plotIn(image, std::max(1, files), yMax);
    const double yStep = stepFor(yMax);
    // The x step is at least one file; x numbers are turned off with -1 since file names are drawn
    // instead.
    drawAxes(p, plot, std::max(1.0, stepFor(files)), yStep, QString(), QString(), -1, yStep < 1 ? 1 : 0);
    p.setPen(QColor(230, 120, 120));
    p.drawLine(plot.area.left(), plot.y(1.0), plot.area.right(), plot.y(1.0)); // the norm
    // Each file gets an equal slot, and the slot is shared by its bars with a one pixel gap: a 600
    // px area with 20 files gives 30 px slots, so five indicators get 5 px bars.
    const int slot = std::max(1, plot.area.width() / std::max(1, files));
    const int barWidth = std::max(1, slot / static_cast<int>(std::max<std::size_t>(1, indicators.size())) - 1);
    for (int row = 0; row < files; ++row) {
        for (std::size_t i = 0; i < indicators.size(); ++i) {
            double value = 0;
            const int column = indicatorColumn(indicators[i], oneSecond);
            // A cell that cannot be read, such as a file not yet analysed, draws no bar.
            if (!readCell(table_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], 0, 100, value))
                continue;
            const int left = plot.area.left() + row * slot + static_cast<int>(i) * (barWidth + 1);
            // A value above the axis maximum is cut at the top of the frame.
            const int top = std::max(plot.area.top(), plot.y(value));
            p.fillRect(QRect(QPoint(left, top), QPoint(left + barWidth - 1, plot.area.bottom())),
                kIndicatorColours[indicators[i]]);
        }
        // File names are drawn only for 30 files or fewer, where they fit; dates-only labels are
        // drawn for any count.
        if (c.checkDateOnly->isChecked() || files <= 30) {
            const std::string& name = table_.rows[static_cast<std::size_t>(row)][StatColumn::File];
            // Without dates only, the first six characters of the name are shown.
            const std::string label = c.checkDateOnly->isChecked() ? dateInName(name) : name.substr(0, 6);
            p.setPen(QColor(110, 110, 110));
            p.drawText(plot.area.left() + row * slot + 1, plot.area.bottom() + 16, utf8(label));
        }
    }
    QString statistics = text({"Fichiers: ", "Files: ", "Archivos: "}) + QString::number(files);
    // Summary figures and their lines are shown only when exactly one indicator is drawn.
    if (indicators.size() == 1) {
        const IndicatorSummary s = summarizeIndicator(table_, indicatorColumn(indicators[0], oneSecond));
        statistics += "\n" + text({"Moyenne", "Mean", "Media"}) + "\n" + text({"géométrique:", "geometric:", "geométrica:"})
            + " " + fixed(s.geometricMean, 2) + "\n" + text({"Ecart: ", "Deviation: ", "Desviación: "})
            + fixed(s.deviation, 2) + "\nMin: " + fixed(s.minimum, 2) + "\nMax: " + fixed(s.maximum, 2);
        // Dashed line at the geometric mean and dotted lines at minimum and maximum, only when at
        // least one value was read.
        if (c.checkStatGraphs->isChecked() && s.values > 0) {
            p.setPen(QPen(kIndicatorColours[indicators[0]], 2, Qt::DashLine));
            p.drawLine(plot.area.left(), plot.y(s.geometricMean), plot.area.right(), plot.y(s.geometricMean));
            p.setPen(QPen(kIndicatorColours[indicators[0]], 1, Qt::DotLine));
            for (double v : {s.minimum, s.maximum})
                p.drawLine(plot.area.left(), plot.y(v), plot.area.right(), plot.y(v));
        }
    }
    c.labelStats->setText(statistics);
    // The legend sits in the top right corner, one coloured square and name per drawn indicator,
    // 16 px apart.
    if (c.checkStatLegend->isChecked()) {
        int y = plot.area.top() + 6;
        for (int k : indicators) {
            p.fillRect(plot.area.right() - 180, y, 12, 12, kIndicatorColours[k]);
            p.setPen(Qt::black);
            p.drawText(plot.area.right() - 162, y + 11, QString::fromUtf8(languageText(kTextFirstIndicator + k, language())));
            y += 16;
        }
    }
    box.update();
}

void StatisticsPage::drawLongTerm()
{
    Controls& c = *c_;
    // Axis maxima are read within 200..11000 Hz and 10..120 dB, falling back to the edit defaults.
    const double xMax = typedNumber(*c.editXLT, 5000, 200, 11000);
    const double yMax = typedNumber(*c.editYLT, 60, 10, 120);
    const bool smoothed = c.checkFilter->isChecked();
    const bool normalGroup = c.radioGroupLT->checkedId() == 1;
    // The average of the chosen group is computed first; its count is shown, and zero means no
    // average curve is drawn.
    const int averaged = longTerm_->average(normalGroup, smoothed);
    c.labelCurves->setText(QString::number(averaged) + " curves");

    PaintBox& box = *c.imageLT;
    box.syncImageSize();
    QImage& image = box.image();
    image.fill(Qt::white);
    QPainter p(&image);
    const Plot plot = plotIn(image, xMax, yMax);
    struct Zones {
        double f1Low, f1High, f2High;
    };
    // Each entry gives the lower F1 edge, the F1/F2 boundary and the upper F2 edge in Hz, for
    // radio ids 1 to 3.
    constexpr Zones kZones[] = {{280, 800, 2200}, {300, 900, 2500}, {370, 1050, 3100}};
    const int formants = c.radioFormants->checkedId();
    // Zones are filled before the axes, so the grid and frame are drawn over them.
    if (formants >= 1 && formants <= 3) {
        const Zones& z = kZones[formants - 1];
        p.fillRect(QRect(QPoint(plot.x(z.f1Low), plot.area.top()), QPoint(plot.x(z.f1High), plot.area.bottom())),
            QColor(255, 255, 170));
        p.fillRect(QRect(QPoint(plot.x(z.f1High), plot.area.top()), QPoint(plot.x(z.f2High), plot.area.bottom())),
            QColor(200, 240, 200));
        p.setPen(Qt::black);
        p.drawText(plot.x((z.f1Low + z.f1High) / 2) - 6, plot.area.top() + 14, "F1");
        p.drawText(plot.x((z.f1High + z.f2High) / 2) - 6, plot.area.top() + 14, "F2");
    }
    drawAxes(p, plot, 1000, 10, "Frequency", "Ampitude", 0, 0);
    // Clipping keeps curves from running beyond the frame when values exceed the chosen maxima.
    p.setClipRect(plot.area.adjusted(0, 0, 1, 1));
    // Each spectrum bin spans 22050/1024 ≈ 21.53 Hz.
    const double binHz = 22050.0 / 1024;
    const auto drawCurve = [&](const LongTermSpectra::Curve& curve, const QPen& pen) {
        p.setPen(pen);
        QPoint last;
        // Bin 0 is skipped; the loop ends once the previous bin passes xMax, so with 5000 Hz it
        // stops at bin 233, the last point slightly past the frame and clipped.
        for (int k = 1; k < LongTermSpectra::kBins && (k - 1) * binHz <= xMax; ++k) {
            const QPoint point(plot.x(k * binHz), plot.y(curve[static_cast<std::size_t>(k)]));
            if (k > 1)
                p.drawLine(last, point);
            last = point;
        }
    };
    // Counts the curves of the drawn group, so consecutive curves get different greys.
    int shade = 0;
    for (int i = 0; i < longTerm_->count(); ++i) {
        if (longTerm_->normal(i) != normalGroup)
            continue;
        // Greys step by 37 within 120..229: 120, 157, 194, 121, 158 and so on.
        const int grey = 120 + (shade++ * 37) % 110;
        const LongTermSpectra::Curve& raw = longTerm_->curve(i);
        drawCurve(smoothed ? LongTermSpectra::smooth(raw) : raw, QPen(QColor(grey, grey, grey)));
    }
    // The group average is drawn last, in thick red, so it stays on top of the individual curves.
    if (averaged > 0)
        drawCurve(longTerm_->averageCurve(), QPen(QColor(200, 30, 30), 2));
    box.update();
}

} // namespace tiravel
