#pragma once

#include "core/LanguageTexts.h"
#include "patient/RecordEditor.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTextEdit;

namespace tiravel {

// The patient window's edit box as the record session sees it; "changed"
// is the edit box's own modified flag, set by any typing or appended line.
//
// A record longer than the edit box can lay out quickly is shown from its
// end (see splitLongRecord): the beginning is kept aside unchanged, written
// back before the shown text and read back with it, and a notice above the
// edit box says how much is shown.
class RecordEditBox final : public RecordEditor {
public:
    RecordEditBox(QTextEdit& edit, QLabel& notice, std::function<Language()> language);

    void showRecord(RtfDocument record) override;
    void showNothing() override;
    RtfDocument shownRecord() const override;
    bool changed() const override;
    void markSaved() override;

    // The lines of the whole record, the part kept aside included.
    std::vector<std::string> lines() const;
    // Line index of lines(), empty when there is none.
    std::string line(int index) const;
    // True when the edit box holds the whole record.
    bool showsWholeRecord() const { return kept_.paragraphs.empty(); }
    // Words the notice in the current language.
    void setTexts();

private:
    QTextEdit& edit_;
    QLabel& notice_;
    std::function<Language()> language_;
    RtfDocument kept_;
    std::vector<std::string> keptLines_;
    bool continued_ = false;
};

} // namespace tiravel
