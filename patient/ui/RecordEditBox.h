#pragma once

#include "patient/RecordEditor.h"

class QTextEdit;

namespace tiravel {

// The patient window's edit box as the record session sees it; "changed"
// is the edit box's own modified flag, set by any typing or appended line.
class RecordEditBox final : public RecordEditor {
public:
    explicit RecordEditBox(QTextEdit& edit);

    void showRecord(const RtfDocument& record) override;
    void showNothing() override;
    RtfDocument shownRecord() const override;
    bool changed() const override;
    void markSaved() override;

private:
    QTextEdit& edit_;
};

} // namespace tiravel
