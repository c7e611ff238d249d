#pragma once

#include "audio/SoundRecorder.h"
#include "evaluation/LandmarkTool.h"
#include "evaluation/PhonationAverages.h"
#include "evaluation/spectrum/EvaluationScreen.h"
#include "patient/BeforeAfterRecordings.h"
#include "patient/PatientDocument.h"

namespace tiravel {

class Program;

// The window-to-window interfaces of the window context, each leading to the
// window that provides it. They exist before the windows, which are created
// one after the other: a call made before its window exists is a
// programming fault and throws.
class WindowRoutes final : public PatientDocument,
                           public BeforeAfterRecordings,
                           public EvaluationScreen,
                           public SoundRecorder,
                           public LandmarkTool,
                           public PhonationAverages {
public:
    explicit WindowRoutes(Program& program)
        : program_(program)
    {
    }

    // The patient window.
    void appendPatientLine(const std::string& text, const LineStyle& style) override;
    std::string patientLine(int index) const override;
    std::vector<std::string> documentLines() const override;
    std::string recordName() const override;
    std::string summaryName() const override;
    void UpdateAAvant(const std::string& fileName) override;
    void UpdateAApres(const std::string& fileName) override;
    void showBeforeAfterPage() override;

    // The real-time spectrum screen.
    void DoLoadFile(const std::string& path) override;
    std::int64_t currentSoundDate() const override;
    void ClearVoiceParams() override;
    IndicatorValues indicators() const override;

    // The recorder.
    std::string recordSound() override;
    void resetSaveCounter() override;

    // The landmark tool.
    void UpdateF0AndHistoFromFile(std::int32_t myChoice) override;

    // The phonation-time tool.
    void ClearMoyennes() override;

private:
    Program& program_;
};

} // namespace tiravel
