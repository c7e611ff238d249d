/*
 * Holds the fixed three-language texts (French, English and Spanish, in the order each TriText
 * lists them) of the bottom panel's power, subharmonic, waveform and instantaneous-spectrum views.
 * TFormSpectrumRT::prepareTimeViewTexts converts them once with text3 and stores the results in
 * TimeViewPainters, so the painters receive ready QStrings. kPowerLevels is read by index into
 * powerTexts.levels, so its order must follow the rising dB levels noted above it.
 */
#pragma once

#include "core/LanguageTexts.h"

#include <array>

namespace tiravel::time_view_texts {

// Texts of the power, subharmonic, waveform and instantaneous-spectrum
// views of the spectrum screen's bottom panel.

inline constexpr TriText kPowerTitle {"Puissance du signal au cours du temps", "Signal energy vs. Time",
    "Potencia de la señal en func. del tiempo"};
// The reference levels of the power view, at 35, 50, 65, 80, 95 and 110 dB.
inline constexpr std::array<TriText, 6> kPowerLevels {{
    {"Seuil de bruit", "Noise floor", "Umbral de ruido"},
    {"Voix murmurée", "Whispered ", "Voz murmurada"},
    {"Voix conversationnelle", "Speech voice", "Voz conversacional"},
    {"Voix impliquée", "Projected voice", "Voz implicada"},
    {"Voix d'appel", "Call voice", "Voz de llamada"},
    {"Voix saturée", "Saturated voice", "Voz saturada"},
}};
// Both readout prefixes end in a space because showPowerReadout appends the number directly after
// them.
inline constexpr TriText kLowBandEnergy {"Energie BF ", "LF energy ", "Energía BF "};
inline constexpr TriText kTotalEnergy {"Energie tot. ", "Tot. energy ", "Tot. energía "};
inline constexpr TriText kSyllableRate {"Débit: ", "Rate: ", "Rate: "};

inline constexpr TriText kHoarse {"Eraillures:", "Hoarse:", "Ronquera:"};

inline constexpr TriText kWaveformTitle {"Allure du signal", "Signal waveform", "Aspecto de la señal"};
inline constexpr TriText kWaveformSubtitle {"au cours du temps", "vs. time", "en función del tiempo"};
// The shared language text "Saturation".
inline constexpr int kTextSaturation = 25;

inline constexpr TriText kF0DetectionWindow {"Plage de détection de F0 (Hz)", "F0 detection window (Hz)",
    "Zona de detección F0 (Hz)"};
inline constexpr TriText kF0DetectionLimit {"Limite de détection F0 (dB)", "F0 detection limit (dB)",
    "Límite de detección F0 (dB)"};
inline constexpr TriText kHarmonicsLimit {"Limite de détection des harmoniques", "Harmonics detection limit",
    "Límite de detección de armónicos"};

} // namespace tiravel::time_view_texts
