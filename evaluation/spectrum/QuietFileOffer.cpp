/*
 * Decides whether to offer amplifying a quiet sound and builds the offer's caption in English or
 * French.
 */
#include "QuietFileOffer.h"

#include <cmath>
#include <cstdio>

namespace tiravel {

namespace {

constexpr double kTargetBandEnergy = 0.1;
constexpr double kMinimumGainDb = 2.0;
constexpr double kQuietBandEnergy = 0.07;

const char* captionStart(Language language)
{
    return language == Language::French ? "Amplifier de " : "Amplify by ";
}

} // namespace

std::optional<QuietFileOffer> quietFileOffer(double bandEnergyMax, Language language)
{
    // Rejects zero, negative and NaN values before they reach log10.
    if (!(bandEnergyMax > 0))
        return std::nullopt;
    // Example: 0.05 gives 20 log10(2), about 6.02 dB, so the caption reads "Amplify by  6 dB".
    const double gainDb = 20 * std::log10(kTargetBandEnergy / bandEnergyMax);
    if (!(gainDb > kMinimumGainDb && bandEnergyMax < kQuietBandEnergy))
        return std::nullopt;
    char number[32];
    std::snprintf(number, sizeof number, "%2.0f", std::nearbyint(gainDb));
    return QuietFileOffer {gainDb, captionStart(language) + std::string(number) + " dB"};
}

} // namespace tiravel
