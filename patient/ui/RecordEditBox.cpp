#include "RecordEditBox.h"

#include "RichTextMapping.h"
#include "patient/LongRecord.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <utility>

namespace tiravel {

namespace {

constexpr TriText kLongRecord {
    "Fiche très longue : seules ses %1 dernières lignes sont affichées et modifiables ici ; les %2 lignes "
    "précédentes sont conservées telles quelles à chaque enregistrement et lues pour le bilan.",
    "Very long record: only its last %1 lines are shown and editable here; the %2 lines before them are kept "
    "unchanged on every save and read for the summary.",
    "Ficha muy larga: solo sus últimas %1 líneas se muestran y pueden modificarse aquí; las %2 líneas anteriores "
    "se conservan sin cambios al guardar y se leen para el resumen."};

} // namespace

RecordEditBox::RecordEditBox(QTextEdit& edit, QLabel& notice, std::function<Language()> language)
    : edit_(edit)
    , notice_(notice)
    , language_(std::move(language))
{
    notice_.hide();
}

// The record is laid into a document of its own, away from the edit box:
// filling the shown document would lay out and repaint the text after every
// run. The edit box gets the filled document at the end, and drops the one
// it showed.
void RecordEditBox::showRecord(RtfDocument record)
{
    RecordSplit split = splitLongRecord(std::move(record));
    kept_ = std::move(split.kept);
    keptLines_ = kept_.plainLines();
    continued_ = split.continued;
    auto* filled = new QTextDocument(&edit_);
    filled->setDefaultFont(edit_.document()->defaultFont());
    showRtfDocument(split.shown, *filled);
    QTextDocument* previous = edit_.document();
    const bool ownPrevious = previous->parent() == &edit_; // the edit box deletes the one it made
    edit_.setDocument(filled);
    if (ownPrevious)
        delete previous;
    filled->setModified(false);
    edit_.moveCursor(QTextCursor::End);
    // The edit box learns the height of a long text once its layout reports
    // it, after this returns; the caret is shown then.
    QObject::connect(filled->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, &edit_,
        [&edit = edit_] { edit.ensureCursorVisible(); }, Qt::SingleShotConnection);
    setTexts();
}

void RecordEditBox::showNothing()
{
    kept_ = {};
    keptLines_.clear();
    continued_ = false;
    edit_.clear();
    edit_.document()->setModified(false);
    setTexts();
}

RtfDocument RecordEditBox::shownRecord() const
{
    RtfDocument shown = rtfDocumentOf(*edit_.document());
    if (showsWholeRecord())
        return shown;
    return joinRecord(kept_, continued_, shown);
}

bool RecordEditBox::changed() const
{
    return edit_.document()->isModified();
}

void RecordEditBox::markSaved()
{
    edit_.document()->setModified(false);
}

std::vector<std::string> RecordEditBox::lines() const
{
    std::vector<std::string> shown = plainLinesOf(*edit_.document());
    if (showsWholeRecord())
        return shown;
    return joinLines(keptLines_, continued_, std::move(shown));
}

std::string RecordEditBox::line(int index) const
{
    if (showsWholeRecord())
        return plainLineOf(*edit_.document(), index);
    if (index < 0)
        return {};
    const auto kept = static_cast<std::size_t>(index);
    const std::size_t keptCount = keptLines_.size() - (continued_ ? 1 : 0); // lines wholly kept aside
    if (kept < keptCount)
        return keptLines_[kept];
    const int shownIndex = index - static_cast<int>(keptCount);
    std::string text = plainLineOf(*edit_.document(), shownIndex);
    return continued_ && shownIndex == 0 ? keptLines_.back() + text : text;
}

void RecordEditBox::setTexts()
{
    if (showsWholeRecord()) {
        notice_.hide();
        return;
    }
    // Paragraphs, as the edit box shows them; the one cut in two is counted
    // with the shown ones.
    const auto keptParagraphs = static_cast<qsizetype>(kept_.paragraphs.size()) - (continued_ ? 1 : 0);
    notice_.setText(QString::fromUtf8(kLongRecord.in(language_()))
                        .arg(edit_.document()->blockCount())
                        .arg(keptParagraphs));
    notice_.show();
}

} // namespace tiravel
