/*
 * Lays out the summary page in three columns: identity fields and the five self-assessment factor
 * boxes, then the measured indicators and the anamnesis, then four pictures and the report
 * controls. Each caption is stored with its three-language text in captions_, so setLanguage
 * relabels them all in one pass. fields() pairs each line edit with a PatientSummary member; show
 * and readInto copy through that table. reportValues builds the report from readInto plus the
 * memo, the factor answers and the loaded pictures. The total follows the factor boxes through
 * RecomputeAutoevalTotal.
 */
#include "SummaryPage.h"

#include "core/Rounding.h"
#include "core/TextRules.h"
#include "patient/SelfAssessment.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tiravel {

namespace {

constexpr int kPictureCount = 4;
constexpr TriText kGenerateCaption {"Générer la fiche bilan", "Generate summary file", "Generación ficha balance"};
constexpr TriText kDoneCaption {"Terminé", "Completed", "Terminado"};
// The caption, the object name and the images_/pictures_ slot share one index, which is also the
// index of the path in showPictures.
constexpr TriText kPictureCaptions[kPictureCount] = {{"Spectrogramme", "Spectrogram", "Espectrograma"},
    {"Puissance", "Power", "Potencia"}, {"Etendue vocale", "Vocal range", "Rango vocal"},
    {"Phonétogramme", "Phonetogram", "Fonetograma"}};
constexpr const char* kPictureNames[kPictureCount] = {"ImageSpectrum", "ImagePower", "ImageRange", "ImageProfile"};
constexpr const char* kComboNames[kFactorCount] = {"ComboComfort", "ComboEndurance", "ComboPerformance",
    "ComboQuality", "ComboAdaptation"};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// A missing or null image gives a default-constructed picture. Otherwise the image is converted to
// RGB888 and copied row after row, three bytes per pixel.
ReportPicture reportPicture(const QImage& image, bool present)
{
    ReportPicture picture;
    if (!present || image.isNull())
        return picture;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    picture.present = true;
    picture.width = rgb.width();
    picture.height = rgb.height();
    picture.rgb.reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        // Scan lines can carry padding, so only width*3 bytes of each row are copied; a 2x1 image
        // gives 6 bytes.
        picture.rgb.insert(picture.rgb.end(), line, line + static_cast<std::ptrdiff_t>(rgb.width()) * 3);
    }
    return picture;
}

} // namespace

SummaryPage::SummaryPage(QWidget* parent)
    : QWidget(parent)
    , MemoAnamnese_(new QPlainTextEdit(this))
    , sbGenerateFile_(new QPushButton(this))
    , ProgressRtf_(new QProgressBar(this))
    , LabelDone_(new QLabel(this))
    , MemoKeywords_(new QPlainTextEdit(this))
{
    auto* grid = new QGridLayout(this);
    auto* identity = new QGridLayout;
    auto* measures = new QGridLayout;
    grid->addLayout(identity, 0, 0);
    grid->addLayout(measures, 0, 1);

    // Puts the label in column 0 and the edit in column 1, on the row numbered rowCount() of the
    // given layout, and stores the label's caption for setLanguage.
    const auto field = [this](QGridLayout* layout, const char* name, TriText caption) {
        auto* label = new QLabel(this);
        QLineEdit* edit = addField(name);
        captions_.emplace_back(label, caption);
        const int row = layout->rowCount();
        layout->addWidget(label, row, 0);
        layout->addWidget(edit, row, 1);
        return edit;
    };
    EditSummaryName_ = field(identity, "EditSummaryName", {"Nom", "Name", "Nombre"});
    EditSummarySurname_ = field(identity, "EditSummarySurname", {"Prénom", "Surname", "Apellidos"});
    EditSummarySex_ = field(identity, "EditSummarySex", {"Sexe", "Sex", "Sexo"});
    EditSummaryBirthDate_ = field(identity, "EditSummaryBirthDate", {"Date de naissance", "Birth date", "Fecha de nacimiento"});
    EditSummaryJob_ = field(identity, "EditSummaryJob", {"Profession", "Job", "Profesión"});
    EditSummaryReason_ = field(identity, "EditSummaryReason", {"Motif", "Reason", "Objeto"});
    EditSummaryClassification_ = field(identity, "EditSummaryClassification", {"Pathologie", "Pathology", "Patología"});
    // Each factor box offers 1 to 5 but is editable, so any text can be typed; every text change
    // recomputes the total.
    for (int f = 0; f < kFactorCount; ++f) {
        auto* label = new QLabel(this);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(kComboNames[f]));
        combo->setEditable(true);
        for (int s = 1; s <= 5; ++s)
            combo->addItem(QString::number(s));
        connect(combo, &QComboBox::currentTextChanged, this, [this] { RecomputeAutoevalTotal(); });
        factorCombos_[static_cast<std::size_t>(f)] = combo;
        // Factor captions come from kLanguageTextTable rows 13 onward, one row per factor in box
        // order.
        captions_.emplace_back(label, kLanguageTextTable[static_cast<std::size_t>(13 + f)]);
        const int row = identity->rowCount();
        identity->addWidget(label, row, 0);
        identity->addWidget(combo, row, 1);
    }
    EditSummaryTotal_ = field(identity, "EditSummaryTotal", {"Score", "Score", "Puntuación"});
    EditSummaryTotal_->setMinimumWidth(175);

    EditSummaryTPM_ = field(measures, "EditSummaryTPM", {"TPM /a/ (s)", "MPT /a/ (s)", "TMF /a/ (s)"});
    EditSummarySZ_ = field(measures, "EditSummarySZ", {"Rapport S/Z", "S/Z ratio", "Ratio S/Z"});
    EditSummaryAZ_ = field(measures, "EditSummaryAZ", {"Rapport A/Z", "A/Z ratio", "Ratio A/Z"});
    EditSummaryF0_ = field(measures, "EditSummaryF0", {"F0 moyen", "Average F0", "F0 medio"});
    EditSummaryRange_ = field(measures, "EditSummaryRange", {"Etendue vocale", "Vocal range", "Rango vocal"});
    EditSummaryNotes_ = field(measures, "EditSummaryNotes", {"Etendue en notes", "Range in notes", "Rango en notas"});
    EditSummaryAA_ = field(measures, "EditSummaryAA", kLanguageTextTable[39]);
    EditSummaryIH_ = field(measures, "EditSummaryIH", kLanguageTextTable[40]);
    EditSummaryIA_ = field(measures, "EditSummaryIA", kLanguageTextTable[41]);
    EditSummarySNR_ = field(measures, "EditSummarySNR", kLanguageTextTable[42]);
    EditSummaryPH_ = field(measures, "EditSummaryPH", kLanguageTextTable[43]);
    auto* anamnesisLabel = new QLabel(this);
    captions_.emplace_back(anamnesisLabel, kLanguageTextTable[36]);
    MemoAnamnese_->setObjectName("MemoAnamnese");
    // rowCount() is read again for the memo, so it goes on the row below its label; both span the
    // two columns.
    measures->addWidget(anamnesisLabel, measures->rowCount(), 0, 1, 2);
    measures->addWidget(MemoAnamnese_, measures->rowCount(), 0, 1, 2);

    // A stretch row below the last identity row takes the extra height.
    identity->setRowStretch(identity->rowCount(), 1);
    auto* pictures = new QGridLayout;
    for (int i = 0; i < kPictureCount; ++i) {
        auto* caption = new QLabel(this);
        captions_.emplace_back(caption, kPictureCaptions[i]);
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(kPictureNames[i]));
        image->setMinimumSize(80, 48);
        image->setMaximumSize(240, 144);
        image->setScaledContents(true);
        image->setFrameShape(QFrame::StyledPanel);
        images_[static_cast<std::size_t>(i)] = image;
        // The pictures form a 2x2 grid with each caption above its image; i = 3 puts the caption
        // at row 2, column 1 and the image at row 3.
        pictures->addWidget(caption, (i / 2) * 2, i % 2);
        pictures->addWidget(image, (i / 2) * 2 + 1, i % 2);
    }
    grid->addLayout(pictures, 0, 2, Qt::AlignTop);

    sbGenerateFile_->setObjectName("sbGenerateFile");
    ProgressRtf_->setObjectName("ProgressRtf");
    ProgressRtf_->setRange(0, 100);
    ProgressRtf_->setValue(0);
    LabelDone_->setObjectName("LabelDone");
    LabelDone_->setWordWrap(true);
    MemoKeywords_->setObjectName("MemoKeywords");
    MemoKeywords_->setReadOnly(true);
    auto* report = new QVBoxLayout;
    report->addWidget(sbGenerateFile_);
    report->addWidget(ProgressRtf_);
    report->addWidget(LabelDone_);
    report->addWidget(MemoKeywords_, 1);
    grid->addLayout(report, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Hides the done label and captions the button in language_'s initial value until setLanguage
    // runs.
    ResetDone();
}

QLineEdit* SummaryPage::addField(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(90);
    return edit;
}

void SummaryPage::setLanguage(Language language, bool expertMode)
{
    language_ = language;
    for (auto& [label, caption] : captions_)
        label->setText(QString::fromUtf8(caption.in(language)));
    // The keyword memo is visible only in expert mode; ResetDone re-captions the button in the new
    // language and hides the done label.
    MemoKeywords_->setVisible(expertMode);
    ResetDone();
}

std::vector<SummaryPage::Field> SummaryPage::fields() const
{
    using S = PatientSummary;
    // show and readInto both walk this table, so adding an edit means adding its pair here.
    return {{EditSummaryName_, &S::name}, {EditSummarySurname_, &S::surname}, {EditSummarySex_, &S::sex},
        {EditSummaryBirthDate_, &S::birthDate}, {EditSummaryJob_, &S::job}, {EditSummaryReason_, &S::reason},
        {EditSummaryClassification_, &S::classification}, {EditSummaryTotal_, &S::total},
        {EditSummaryTPM_, &S::phonationTime}, {EditSummarySZ_, &S::ratioSZ}, {EditSummaryAZ_, &S::ratioAZ},
        {EditSummaryF0_, &S::meanF0}, {EditSummaryRange_, &S::vocalRange}, {EditSummaryNotes_, &S::rangeNotes},
        {EditSummaryAA_, &S::attackAlteration}, {EditSummaryIH_, &S::pitchInstability},
        {EditSummaryIA_, &S::amplitudeInstability}, {EditSummarySNR_, &S::noiseSignal},
        {EditSummaryPH_, &S::harmonicPoverty}};
}

void SummaryPage::show(const PatientSummary& s)
{
    for (const auto& [box, member] : fields()) {
        // The total follows the factor combo boxes (each change recomputes
        // it); the reason and the classification are never cleared, only
        // replaced by what the record gives.
        const bool kept = member == &PatientSummary::total
            || ((member == &PatientSummary::reason || member == &PatientSummary::classification) && (s.*member).empty());
        if (!kept)
            box->setText(qs(s.*member));
    }
    // When a box's text changes, currentTextChanged recomputes the total that the loop above left
    // alone.
    for (std::size_t f = 0; f < kFactorCount; ++f)
        factorCombos_[f]->setCurrentText(QString::number(s.scores[f]));
    QStringList lines;
    for (const std::string& line : s.anamnesis)
        lines << qs(line);
    // Lines are joined with '\n', which reportValues splits again.
    MemoAnamnese_->setPlainText(lines.join('\n'));
}

void SummaryPage::readInto(PatientSummary& s) const
{
    // Every field is copied, including the total and the reason and classification, even when they
    // are empty.
    for (const auto& [box, member] : fields())
        s.*member = text(box);
    for (std::size_t f = 0; f < kFactorCount; ++f)
        s.scores[f] = roundEven(readLenientNumber(factorCombos_[f]->currentText().toStdString(), 2, 5, 1).value);
}

void SummaryPage::showTotal(const std::string& total)
{
    EditSummaryTotal_->setText(qs(total));
}

void SummaryPage::RecomputeAutoevalTotal()
{
    // The five parsed values are summed without rounding, unlike in readInto; summaryTotalText
    // words the sum in the page's language.
    double sum = 0;
    for (const QComboBox* combo : factorCombos_)
        sum += readLenientNumber(combo->currentText().toStdString(), 2, 5, 1).value;
    EditSummaryTotal_->setText(qs(summaryTotalText(sum, language_)));
}

void SummaryPage::showPictures(const std::array<std::string, 4>& paths)
{
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const QString path = qs(paths[i]);
        QImage image;
        // A picture is present only when the path is non-empty, the file exists and the image
        // loads; otherwise the slot and its label are cleared, so no earlier picture stays shown.
        present_[i] = !path.isEmpty() && QFile::exists(path) && image.load(path);
        pictures_[i] = present_[i] ? image : QImage();
        if (present_[i])
            images_[i]->setPixmap(QPixmap::fromImage(image));
        else
            images_[i]->clear();
    }
}

SummaryReportValues SummaryPage::reportValues(const std::string& today) const
{
    PatientSummary s;
    readInto(s);
    SummaryReportValues v;
    v.sex = s.sex;
    v.name = s.name;
    // The consultation date is the caller's today text, not a field of the page.
    v.consultationDate = today;
    v.surname = s.surname;
    v.birthDate = s.birthDate;
    v.job = s.job;
    v.classification = s.classification;
    v.reason = s.reason;
    // An empty memo gives no anamnesis lines, since splitting an empty string would yield one
    // empty line.
    if (!MemoAnamnese_->toPlainText().isEmpty()) {
        for (const QString& line : MemoAnamnese_->toPlainText().split('\n'))
            v.anamnesis.push_back(line.toStdString());
    }
    v.phonationTime = s.phonationTime;
    v.pitchInstability = s.pitchInstability;
    v.attackAlteration = s.attackAlteration;
    v.amplitudeInstability = s.amplitudeInstability;
    v.noiseSignal = s.noiseSignal;
    v.harmonicPoverty = s.harmonicPoverty;
    v.ratioSZ = s.ratioSZ;
    v.meanF0 = s.meanF0;
    v.vocalRange = s.vocalRange;
    v.rangeNotes = s.rangeNotes;
    v.ratioAZ = s.ratioAZ;
    v.total = s.total;
    for (std::size_t f = 0; f < kFactorCount; ++f) {
        // The report gets the box's raw text and, for every score from 1 to 5, that factor's
        // answer text in the page's language.
        v.factorTexts[f] = factorCombos_[f]->currentText().toStdString();
        for (int score = 1; score <= 5; ++score)
            v.factorAnswers[f][static_cast<std::size_t>(score - 1)] = factorAnswer(static_cast<int>(f), score, language_);
    }
    for (std::size_t i = 0; i < kPictureCount; ++i)
        v.pictures[i] = reportPicture(pictures_[i], present_[i]);
    return v;
}

void SummaryPage::ResetDone()
{
    LabelDone_->hide();
    // showDone and ResetDone switch the button between its two captions; setLanguage always
    // returns it to the generate caption.
    sbGenerateFile_->setText(QString::fromUtf8(kGenerateCaption.in(language_)));
}

void SummaryPage::showDone(const std::string& fileName)
{
    LabelDone_->setText(qs(reportDoneText(language_, fileName)));
    LabelDone_->show();
    sbGenerateFile_->setText(QString::fromUtf8(kDoneCaption.in(language_)));
}

void SummaryPage::setProgress(int percent)
{
    // The bar's range is 0 to 100, so percent is shown as given.
    ProgressRtf_->setValue(percent);
}

void SummaryPage::setKeywordLog(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << qs(line);
    MemoKeywords_->setPlainText(text.join('\n'));
}

void SummaryPage::setGenerateAction(std::function<void()> action)
{
    // Each call adds another connection, so calling it twice runs both actions on every click.
    connect(sbGenerateFile_, &QPushButton::clicked, this, std::move(action));
}

} // namespace tiravel
