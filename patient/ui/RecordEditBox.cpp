#include "RecordEditBox.h"

#include "RichTextMapping.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace tiravel {

RecordEditBox::RecordEditBox(QTextEdit& edit)
    : edit_(edit)
{
}

// The record is laid into a document of its own, away from the edit box:
// filling the shown document would lay out and repaint the text after every
// run. The edit box gets the filled document at the end, and drops the one
// it showed.
void RecordEditBox::showRecord(const RtfDocument& record)
{
    auto* filled = new QTextDocument(&edit_);
    filled->setDefaultFont(edit_.document()->defaultFont());
    showRtfDocument(record, *filled);
    QTextDocument* previous = edit_.document();
    const bool ownPrevious = previous->parent() == &edit_; // the edit box deletes the one it made
    edit_.setDocument(filled);
    if (ownPrevious)
        delete previous;
    filled->setModified(false);
    edit_.moveCursor(QTextCursor::End);
}

void RecordEditBox::showNothing()
{
    edit_.clear();
    edit_.document()->setModified(false);
}

RtfDocument RecordEditBox::shownRecord() const
{
    return rtfDocumentOf(*edit_.document());
}

bool RecordEditBox::changed() const
{
    return edit_.document()->isModified();
}

void RecordEditBox::markSaved()
{
    edit_.document()->setModified(false);
}

} // namespace tiravel
