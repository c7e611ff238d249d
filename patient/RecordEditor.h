#pragma once

#include "patient/RtfDocument.h"

namespace tiravel {

// The edit box that shows the open patient record, as the record session
// uses it: it shows a record read from disk, hands back what is shown as a
// record to write, and tells whether the text changed since it was shown or
// last saved. The patient window provides it.
class RecordEditor {
public:
    virtual ~RecordEditor() = default;

    // Replaces the text with the record; the text counts as unchanged and
    // the caret goes to the end.
    virtual void showRecord(RtfDocument record) = 0;
    // Empties the text; it counts as unchanged.
    virtual void showNothing() = 0;
    // What is shown, ready to be written as RTF.
    virtual RtfDocument shownRecord() const = 0;
    // True when the text changed since it was shown or last saved.
    virtual bool changed() const = 0;
    // The text was just written: it counts as unchanged again.
    virtual void markSaved() = 0;
};

} // namespace tiravel
