/*
 * Holds what every window shares: UpdateOptions and FormResize count each call before running the
 * window's own hook, resize events lead to FormResize, and the text helpers pick the current
 * language's string from the program state.
 */
#include "TiravelWindow.h"

#include "shell/ProgramState.h"

namespace tiravel {

TiravelWindow::TiravelWindow(const WindowContext& context, const char* name)
    : context_(context)
{
    setObjectName(QString::fromLatin1(name));
}

void TiravelWindow::UpdateOptions()
{
    ++optionsUpdateCount_;
    prepareOptions();
}

void TiravelWindow::FormResize()
{
    ++resizeCount_;
    layoutControls();
}

void TiravelWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first so the new size is in place before the controls are laid out.
    QDialog::resizeEvent(event);
    FormResize();
}

ProgramState& TiravelWindow::state() const
{
    return context_.state;
}

Language TiravelWindow::language() const
{
    return context_.state.language();
}

QString TiravelWindow::text3(const char* french, const char* english, const char* spanish) const
{
    return text3(TriText{french, english, spanish});
}

QString TiravelWindow::text3(const TriText& text) const
{
    return QString::fromUtf8(text.in(language()));
}

QString TiravelWindow::languageText(int n) const
{
    return QString::fromStdString(context_.state.languageTexts[n]);
}

} // namespace tiravel
