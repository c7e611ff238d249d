#include "TFormFFT.h"

#include "shell/app/Program.h"

namespace tiravel {

TFormFFT::TFormFFT(Program& program)
    : ToolWindow(program, "FormFFT", {"Analyse du signal", "Signal analysis", "Análisis de la señal"})
{
}

void TFormFFT::FormCreate()
{
    ToolWindow::FormCreate();
    program().analysisEngine().FormCreate();
}

} // namespace tiravel
