/*
 * Maps an animation index to its file stem, its video file name, its captions in three languages
 * and the number of frames the articulation exercise steps per success. Every lookup checks its
 * index first and returns an empty string, empty captions or zero outside its range.
 */
#include "Animations.h"

#include "core/Rounding.h"

namespace tiravel {

namespace {

constexpr const char* kStems[kAnimationCount] = {
    "locomotive", "voiture", "serpent", "abeille", "bateau", "grenouille", "cheval", "charavoile"};

// Nine rows: the eight animations, then the "(aucune)" row at index 8, which is
// kNoBreathAnimation.
constexpr TriText kBreathCaptions[kAnimationCount + 1] = {
    {"Locomotive", "Train", "Locomotora"},
    {"Voiture", "Car", "Coche"},
    {"Serpent", "Snake", "Serpiente"},
    {"Abeille", "Bee", "Abeja"},
    {"Bateau", "Ship", "Barco"},
    {"Grenouille", "Frog", "Rana"},
    {"Cheval", "Horse", "Caballo"},
    {"Char à voile", "Yachting", "Carro a vela"},
    {"(aucune)", "(none)", "(Ninguna)"},
};

} // namespace

const char* animationStem(std::int32_t index)
{
    return index >= 0 && index < kAnimationCount ? kStems[index] : "";
}

std::string animationFile(std::int32_t index, std::int32_t formWidth)
{
    if (index < 0 || index >= kAnimationCount)
        return {};
    // Example: index 1 in a window 1280 wide gives "voiture_hd.AVI", and at width 1199 it gives
    // "voiture.AVI".
    return std::string(kStems[index]) + (formWidth >= kHdFormWidth ? "_hd.AVI" : ".AVI");
}

TriText breathAnimationCaption(std::int32_t index)
{
    return index >= 0 && index <= kAnimationCount ? kBreathCaptions[index] : TriText {"", "", ""};
}

TriText articulationAnimationCaption(std::int32_t index)
{
    // The articulation "none" item is index 7, where the breath table holds the eighth animation,
    // so it is answered here and the table is only read for 0..6.
    if (index == kNoArticulationAnimation)
        return {"(aucune)", "(none)", "(ninguna)"};
    return index >= 0 && index < kNoArticulationAnimation ? kBreathCaptions[index] : TriText {"", "", ""};
}

std::int32_t stepsPerSuccess(std::int32_t articulationIndex)
{
    // Eight entries: the seven articulation animations plus the "none" item at index 7, which is
    // why the range check below accepts 7.
    static constexpr double kA[kNoArticulationAnimation + 1] = {8, 14, 15, 14, 16, 16, 28, 10};
    if (articulationIndex < 0 || articulationIndex > kNoArticulationAnimation)
        return 0;
    // Example: index 0 gives 2.5 x 8 = 20 steps, index 6 gives 70, and the "none" item gives 25.
    return roundEven(2.5 * kA[articulationIndex]);
}

} // namespace tiravel
