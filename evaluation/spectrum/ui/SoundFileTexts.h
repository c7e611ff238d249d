/*
 * Holds the three-language texts of the sound-file row, its hints, and the window captions and
 * read-error texts of a loaded sound. Two of them are plain strings that are the same in every
 * language.
 */
#pragma once

#include "core/LanguageTexts.h"

#include <array>

namespace tiravel::sound_file_texts {

// Captions and hints of the sound-file row of the real-time spectrum screen.
inline constexpr TriText kLoad {"&Ouvrir", "&Open", "&Abrir"};
inline constexpr TriText kLoadHint {"Ouvrir un fichier son (*.WAV)", "Open a sound file (*.WAV)",
    "Abrir un archivo sonido (*.WAV)"};
// Lists both cases of the extension, for file systems that match names by case.
inline constexpr const char* kLoadFilter = "*.WAV *.wav";
// In a Qt button caption the ampersand marks the underlined letter of the Alt shortcut.
inline constexpr TriText kRecorder {"&Enregistrer", "&Record", "&Grabar"};
inline constexpr TriText kRecorderHint {"Enregistrer un son", "Record a sound", "Grabar un sonido"};
inline constexpr TriText kPlay {"Écouter", "Listen", "Escuchar"};
inline constexpr TriText kPlayHint {"Entendre le dernier fichier de son", "Hear the last sound file",
    "Escuchar el último archivo sonido"};
// The play hint of a reopened screen, followed by the last sound's quoted name.
inline constexpr TriText kReopenedPlayHint {"Entendre le fichier de son ", "Hear the sound ",
    "Permite escuchar el archivo sonido"};
// Ends in a space, like kReopenedPlayHint, ready for text appended after it.
inline constexpr TriText kPlayFileHint {"Entendre le fichier de son ", "Hear sound file ", "Escuchar el archivo sonido  "};
inline constexpr TriText kFilterHint {"Filtrage en dessous du seuil de détection de F0",
    "Filtering below the F0 detection threshold", "Filtrado por debajo del umbral de detección de F0"};
// A plain string that setTexts uses unchanged in every language.
inline constexpr const char* kBoost = "Boost at:";
inline constexpr TriText kPlusHint {"Amplification de +3dB", "Amplification by +3dB", "Amplificación de +3dB"};
inline constexpr TriText kMinusHint {"Atténuation de 3dB", "Attenuation by 3dB", "Atenuación de 3dB"};
inline constexpr TriText kHearBandHint {"Écouter la bande du formant ", "Listen to the band of formant ",
    "Escuchar la banda del formante "};
// setTexts uses this for labelHFBF, the label in front of the limit's edit field.
inline constexpr TriText kHighLimit {"Limite Freq Haute/Basse:", "High/Low Freq limit:", "Límite Frec Alta/Baja:"};
inline constexpr TriText kSoundFilePrefix {"Fichier son : ", "Sound file : ", "Archivo sonido : "};
// The spaces at both ends let it sit between two other texts.
inline constexpr TriText kAgeSuffix {" ans, ", " years old, ", " años, "};
// The speaker's voice category: 0 man, 1 woman, 2 child.
inline constexpr std::array<TriText, 3> kVoiceCategories {{
    {"homme", "man", "hombre"},
    {"femme", "woman", "mujer"},
    {"enfant", "child", "niño"},
}};
// Window captions of a loaded sound.
inline constexpr TriText kLoadedCaption {"Spectrogramme du son ", "Spectrum of sound ", "Espectro "};
inline constexpr TriText kOpenedCaption {"Spectrogramme de ", "Spectrogram of ", "Spectrogram of "};
// Ends in a space for the text that follows it.
inline constexpr TriText kReadErrorCaption {"Spectre temps réel du son - Erreur ", "Real time spectrum - Error ",
    "Espectro de tiempo real - Error "};
inline constexpr TriText kReadErrorWhile {" lecture ", " while reading ", " mientras leo "};
inline constexpr TriText kRecompute {"Recalculer les indicateurs", "Update indicators", "Actualización indicadors"};

} // namespace tiravel::sound_file_texts
