/*
 * A tool window that is never shown; its FormCreate also creates the analysis engine and passes it
 * the window's language.
 */
#include "TFormFFT.h"

#include "shell/AnalysisWindow.h"


namespace tiravel {

TFormFFT::TFormFFT(const WindowContext& context)
    : ToolWindow(context, "FormFFT", {"Analyse du signal", "Signal analysis", "Análisis de la señal"})
{
}

void TFormFFT::FormCreate()
{
    ToolWindow::FormCreate();
    context().analysis.FormCreate();
    context().analysis.setLanguage(language());
}

} // namespace tiravel
