/*
 * Sends each error or message to the registered error window. While none is registered, it goes
 * instead to a message box through the presenter, with the first text as the body and the second
 * as the title.
 */
#include "ErrorRouter.h"

#include "shell/ui/WindowPresenter.h"

namespace tiravel {

ErrorRouter::ErrorRouter(WindowPresenter& presenter)
    : presenter_(presenter)
{
}

void ErrorRouter::DisplayError(const std::string& text1, const std::string& text2)
{
    if (errorWindow_ != nullptr)
        errorWindow_->DisplayError(text1, text2);
    else
        presenter_.showMessage(QString::fromStdString(text1), QString::fromStdString(text2));
}

void ErrorRouter::ShowMessage(const std::string& text, const std::string& title)
{
    if (errorWindow_ != nullptr)
        errorWindow_->ShowMessage(text, title);
    else
        presenter_.showMessage(QString::fromStdString(text), QString::fromStdString(title));
}

} // namespace tiravel
