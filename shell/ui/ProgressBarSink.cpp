#include "ProgressBarSink.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace tiravel {

ProgressBarSink::ProgressBarSink(QProgressBar& bar, int ceiling)
    : bar_(bar)
    , ceiling_(ceiling)
{
}

void ProgressBarSink::advance()
{
    if (bar_.value() < ceiling_)
        bar_.setValue(bar_.value() + 1);
}

// User input waits: a click during the work would act on a half-read sound.
void ProgressBarSink::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tiravel
