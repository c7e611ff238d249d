#pragma once

#include "ToolWindow.h"

#include <cstdint>

class QPushButton;

namespace tiravel {

// Asks which landmark to compute from a sound file: usual F0 (1), vocal
// range (2) or both (3). Closed without a choice, it answers 0.
class TForm3Choice final : public ToolWindow {
public:
    explicit TForm3Choice(const WindowContext& context);

    void FormCreate() override;
    void sbF0Click() { choose(1); }
    void sbRangeClick() { choose(2); }
    void sbBothClick() { choose(3); }

    // No choice yet: the answer before the window is shown.
    void reset() { choice_ = 0; }
    std::int32_t choice() const { return choice_; }

    QPushButton& sbF0() const { return *sbF0_; }
    QPushButton& sbRange() const { return *sbRange_; }
    QPushButton& sbBoth() const { return *sbBoth_; }

private:
    void choose(std::int32_t choice);

    std::int32_t choice_ = 0;
    QPushButton* sbF0_;
    QPushButton* sbRange_;
    QPushButton* sbBoth_;
};

} // namespace tiravel
