#pragma once

#include "platform/ProgressSink.h"

class QProgressBar;

namespace tiravel {

// Shows long work on a progress bar: each step reported moves the bar on by
// one, never past the ceiling (just under the value the window sets when the
// work is done), and pending window messages run so the bar is drawn.
class ProgressBarSink final : public ProgressSink {
public:
    ProgressBarSink(QProgressBar& bar, int ceiling);
    void advance() override;
    void processMessages() override;

private:
    QProgressBar& bar_;
    int ceiling_;
};

} // namespace tiravel
