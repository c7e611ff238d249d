/*
 * Forwards each window-to-window interface call to the window that serves it. The target is looked
 * up through the program's accessor at every call and never stored, so the routes can be built
 * before the windows and each route starts working as soon as its window's slot is filled.
 * Patient-document and before/after calls go to the patient window, evaluation-screen calls to the
 * real-time spectrum window, recorder calls to the record window, the landmark call to the reperes
 * window and the averages reset to the tpm window.
 */
#include "WindowRoutes.h"

#include "Program.h"
#include "audio/ui/TFormRecord.h"
#include "evaluation/spectrum/ui/TFormSpectrumRT.h"
#include "evaluation/ui/TFormReperes.h"
#include "evaluation/ui/TFormTPM.h"
#include "patient/ui/TFormPatient.h"

namespace tiravel {

void WindowRoutes::appendPatientLine(const std::string& text, const LineStyle& style)
{
    // The style is passed through unchanged; how it is applied is up to the patient window.
    program_.patient().appendPatientLine(text, style);
}

std::string WindowRoutes::patientLine(int index) const
{
    return program_.patient().patientLine(index);
}

std::vector<std::string> WindowRoutes::documentLines() const
{
    return program_.patient().documentLines();
}

std::string WindowRoutes::recordName() const
{
    return program_.patient().recordName();
}

std::string WindowRoutes::summaryName() const
{
    return program_.patient().summaryName();
}

void WindowRoutes::UpdateAAvant(const std::string& fileName)
{
    program_.patient().UpdateAAvant(fileName);
}

void WindowRoutes::UpdateAApres(const std::string& fileName)
{
    program_.patient().UpdateAApres(fileName);
}

void WindowRoutes::showBeforeAfterPage()
{
    program_.patient().showBeforeAfterPage();
}

void WindowRoutes::DoLoadFile(const std::string& path)
{
    program_.spectrumRT().DoLoadFile(path);
}

std::int64_t WindowRoutes::currentSoundDate() const
{
    return program_.spectrumRT().currentSoundDate();
}

void WindowRoutes::ClearVoiceParams()
{
    program_.spectrumRT().ClearVoiceParams();
}

IndicatorValues WindowRoutes::indicators() const
{
    // Returns the indicator values that the spectrum window reports at the time of this call.
    return program_.spectrumRT().indicators();
}

std::string WindowRoutes::recordSound()
{
    // The result is whatever the record window's recordSound returns, passed back unchanged.
    return program_.record().recordSound();
}

void WindowRoutes::resetSaveCounter()
{
    program_.record().resetSaveCounter();
}

void WindowRoutes::UpdateF0AndHistoFromFile(std::int32_t myChoice)
{
    program_.reperes().UpdateF0AndHistoFromFile(myChoice);
}

void WindowRoutes::ClearMoyennes()
{
    program_.tpm().ClearMoyennes();
}

} // namespace tiravel
