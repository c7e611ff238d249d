#pragma once

#include "shell/ui/TiravelWindow.h"

class QLabel;
class QPushButton;

namespace tiravel {

// Asks once whether the videos and animations show on this computer. The
// window about to show a picture sets the question (animation or video) in
// the program state and opens this dialog while the check is pending. Yes
// writes today's date into "video.txt" of the reference folder; No tells
// where to install the decoder. Either answer ends the check for this run.
class TFormVideoOK final : public TiravelWindow {
public:
    explicit TFormVideoOK(const WindowContext& context);

    void FormCreate() override;
    void sbYesClick();
    void sbNoClick();
    void sbOkClick();

    QLabel& LabelQuestion() const { return *labelQuestion_; }
    QPushButton& sbYes() const { return *sbYes_; }
    QPushButton& sbNo() const { return *sbNo_; }
    QPushButton& sbOk() const { return *sbOk_; }

protected:
    // The question of the program state, with the Yes and No buttons.
    void prepareOptions() override;

private:
    QLabel* labelQuestion_;
    QPushButton* sbYes_;
    QPushButton* sbNo_;
    QPushButton* sbOk_;
};

} // namespace tiravel
