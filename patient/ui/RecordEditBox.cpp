#include "RecordEditBox.h"

#include "RichTextMapping.h"

#include <QTextCursor>
#include <QTextEdit>

namespace tiravel {

RecordEditBox::RecordEditBox(QTextEdit& edit)
    : edit_(edit)
{
}

void RecordEditBox::showRecord(const RtfDocument& record)
{
    showRtfDocument(record, *edit_.document());
    edit_.document()->setModified(false);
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
