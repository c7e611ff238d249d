#pragma once

namespace tiravel {

// The averages of the maximum phonation time tool, as the patient file
// clears them with its other results.
class PhonationAverages {
public:
    virtual ~PhonationAverages() = default;
    // Every trial count and average of /a/, /s/ and /z/ back to 0.
    virtual void ClearMoyennes() = 0;
};

} // namespace tiravel
