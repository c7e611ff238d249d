#pragma once

#include <string>

namespace tiravel {

// The patient window's page that compares the indicators of a recording
// before therapy with one after it.
class BeforeAfterRecordings {
public:
    virtual ~BeforeAfterRecordings() = default;

    // The sound just analysed on the evaluation screen becomes the patient's
    // recording before (UpdateAAvant) or after (UpdateAApres) therapy.
    virtual void UpdateAAvant(const std::string& fileName) = 0;
    virtual void UpdateAApres(const std::string& fileName) = 0;
    // The page is the one shown when the patient window opens next.
    virtual void showBeforeAfterPage() = 0;
};

} // namespace tiravel
