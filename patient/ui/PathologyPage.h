#pragma once

#include "core/LanguageTexts.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tiravel {

struct VoiceDisorder;

// The pathology page of the patient window: the voice-disorder
// classification with its chapters, a search that offers the matching
// entries in the choice box, and the button that saves the choice into the
// record.
class PathologyPage final : public QWidget {
public:
    explicit PathologyPage(QWidget* parent);

    void setLanguage(Language language);
    // One line "<code> - <label>" per entry, a "-" line before each chapter
    // (a code whose second and third digits are 0), the chapters also in the
    // memo above the list; the first line is selected.
    void fillClassification(const std::vector<VoiceDisorder>& entries, Language language);
    // Every line of the list, as the record's summary matches them.
    std::vector<std::string> classificationLines() const;
    // Selects the line (when listed) and puts it in the choice box.
    void showChoice(const std::string& choice);
    // The classification chosen in the choice box.
    std::string choice() const;

    // A click in the list puts the line in the choice box.
    void ListPathoClick();
    // Offers the lines (but the first) that contain the searched text,
    // ignoring ASCII case; the last one found is chosen.
    void EditSearchChange();
    // Runs when the save button is pressed.
    void setSaveAction(std::function<void()> action) { save_ = std::move(action); }

private:
    QPlainTextEdit* MemoClassification_;
    QListWidget* ListPatho_;
    QLabel* LabelSearch_;
    QLineEdit* EditSearch_;
    QComboBox* ComboClassification_;
    QLabel* LabelSavePatho_;
    QPushButton* sbSavePatho_;
    std::function<void()> save_;
};

} // namespace tiravel
