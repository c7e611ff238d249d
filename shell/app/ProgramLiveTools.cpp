/*
 * Forwards each live operation to the real-time spectrum window, found through the program at each
 * call.
 */
#include "ProgramLiveTools.h"

#include "Program.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"

namespace tiravel {

void ProgramLiveTools::DrawEnergyRealTime()
{
    program_.spectrumRT().DrawEnergyRealTime();
}

void ProgramLiveTools::DumpVoiceParams()
{
    program_.spectrumRT().DumpVoiceParams();
}

} // namespace tiravel
