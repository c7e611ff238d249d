/*
 * Builds the pathology page: a read-only memo of chapter headings above a list of every
 * classification line, a search field that refills the editable choice box with matching lines,
 * and a save button that calls an action set from outside. fillClassification has to run first,
 * because the list it fills feeds the search, showChoice and classificationLines. choice() reads
 * only the choice box, so list clicks, searches and showChoice all take effect by setting its
 * text.
 */
#include "PathologyPage.h"

#include "core/TextRules.h"
#include "shell/VoiceDisorderTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tiravel {

namespace {

constexpr TriText kClassificationSource {
    "Classification des troubles de la voix de TIRAVEL 4 (codes à quatre chiffres, chapitres en d000)",
    "TIRAVEL 4 classification of voice disorders (four-digit codes, chapters as d000)",
    "Clasificación de los trastornos de la voz de TIRAVEL 4 (códigos de cuatro cifras, capítulos d000)"};
constexpr TriText kClassificationReference {"Référence: nomenclature.txt du dossier de référence",
    "Reference: nomenclature_en.txt of the reference folder", "Referencia: nomenclature_sp.txt de la carpeta de referencia"};
// The same French text for all three languages; it is shown alone in the list when no entries are
// given.
constexpr TriText kNoClassification {"Nomenclature non disponible", "Nomenclature non disponible",
    "Nomenclature non disponible"};

// Picks the text for the language and decodes it as UTF-8 for Qt.
QString text(const TriText& text, Language language)
{
    return QString::fromUtf8(text.in(language));
}

// Creates a Widget owned by parent, so Qt deletes it with the page, and gives it the Latin-1
// object name.
template <typename Widget>
Widget* named(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

PathologyPage::PathologyPage(QWidget* parent)
    : QWidget(parent)
    , MemoClassification_(named<QPlainTextEdit>(this, "MemoClassification"))
    , ListPatho_(named<QListWidget>(this, "ListPatho"))
    , LabelSearch_(named<QLabel>(this, "LabelSearch"))
    , EditSearch_(named<QLineEdit>(this, "EditSearch"))
    , ComboClassification_(named<QComboBox>(this, "ComboClassification"))
    , LabelSavePatho_(named<QLabel>(this, "LabelSavePatho"))
    , sbSavePatho_(named<QPushButton>(this, "sbSavePatho"))
{
    MemoClassification_->setReadOnly(true);
    // Editable, so choice() may return text typed by hand as well as a listed line.
    ComboClassification_->setEditable(true);
    ComboClassification_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(MemoClassification_, 0, 0, 1, 3);
    grid->addWidget(ListPatho_, 1, 0, 1, 3);
    grid->addWidget(LabelSearch_, 2, 0);
    grid->addWidget(EditSearch_, 2, 1, 1, 2);
    grid->addWidget(ComboClassification_, 3, 0, 1, 2);
    grid->addWidget(sbSavePatho_, 3, 2);
    grid->addWidget(LabelSavePatho_, 4, 2);
    // The list gets three times the memo's share of extra height, and column 1 takes the extra
    // width.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 3);
    grid->setColumnStretch(1, 1);
    // The clicked item passed by the signal is ignored; ListPathoClick reads the list's current
    // item instead.
    connect(ListPatho_, &QListWidget::itemClicked, this, [this] { ListPathoClick(); });
    connect(EditSearch_, &QLineEdit::textChanged, this, [this] { EditSearchChange(); });
    connect(sbSavePatho_, &QPushButton::clicked, this, [this] {
        // Pressing save before setSaveAction does nothing, because save_ is still empty.
        if (save_)
            save_();
    });
}

void PathologyPage::setLanguage(Language language)
{
    LabelSearch_->setText(text({"Rechercher:", "Search:", "Buscar:"}, language));
    LabelSavePatho_->setText(
        text({"Sauver dans la fiche patient", "Save in the patient record", "Guardar en la ficha del paciente"}, language));
    sbSavePatho_->setText(text({"Sauver", "Save", "Guardar"}, language));
}

void PathologyPage::fillClassification(const std::vector<VoiceDisorder>& entries, Language language)
{
    // The memo starts with the two header lines and a line holding one space; chapter lines are
    // appended after them.
    MemoClassification_->setPlainText(
        text(kClassificationSource, language) + "\n" + text(kClassificationReference, language) + "\n ");
    ListPatho_->clear();
    for (const VoiceDisorder& entry : entries) {
        const QString code = QString::number(entry.code);
        const QString line = code + " - " + QString::fromStdString(entry.label).trimmed();
        // A chapter is a code of three or more digits whose second and third digits are 0. For
        // example, 2000 and 2005 are chapters and 2100 is not; a chapter line goes into the memo,
        // and a "-" row goes into the list before it.
        if (code.size() >= 3 && code[1] == '0' && code[2] == '0') {
            MemoClassification_->appendPlainText(line);
            ListPatho_->addItem("-");
        }
        ListPatho_->addItem(line);
    }
    // With no entries, the list holds only the notice; otherwise row 0 is selected, which may be a
    // "-" row when the first entry is a chapter.
    if (ListPatho_->count() == 0)
        ListPatho_->addItem(text(kNoClassification, language));
    else
        ListPatho_->setCurrentRow(0);
}

std::vector<std::string> PathologyPage::classificationLines() const
{
    std::vector<std::string> lines;
    for (int i = 0; i < ListPatho_->count(); ++i)
        lines.push_back(ListPatho_->item(i)->text().toStdString());
    return lines;
}

void PathologyPage::showChoice(const std::string& choice)
{
    const QString line = QString::fromStdString(choice);
    // Exact, case-sensitive match; a choice that is not listed still goes into the choice box and
    // leaves the list selection unchanged.
    const auto found = ListPatho_->findItems(line, Qt::MatchExactly);
    if (!found.isEmpty())
        ListPatho_->setCurrentItem(found.first());
    ComboClassification_->setCurrentText(line);
}

std::string PathologyPage::choice() const
{
    return ComboClassification_->currentText().toStdString();
}

void PathologyPage::ListPathoClick()
{
    if (const QListWidgetItem* item = ListPatho_->currentItem())
        ComboClassification_->setCurrentText(item->text());
}

void PathologyPage::EditSearchChange()
{
    // The offered lines are removed on every text change, so an empty search leaves none offered.
    ComboClassification_->clear();
    const std::string search = EditSearch_->text().toStdString();
    if (search.empty())
        return;
    // Row 0 is always skipped. "-" rows are tested like any other row, so they are offered for a
    // search of "-". Setting the index after each match leaves the last one chosen: matches at
    // rows 4 and 9 show row 9.
    for (int i = 1; i < ListPatho_->count(); ++i) {
        const QString entry = ListPatho_->item(i)->text();
        if (containsIgnoringAsciiCase(entry.toStdString(), search)) {
            ComboClassification_->addItem(entry);
            ComboClassification_->setCurrentIndex(ComboClassification_->count() - 1);
        }
    }
}

} // namespace tiravel
