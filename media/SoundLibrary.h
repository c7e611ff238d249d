#pragma once

#include "core/LanguageTexts.h"

#include <array>
#include <cstddef>
#include <string>

namespace tiravel {

// The reference sounds of the media library: the buttons of its first six
// tabs, each with its caption, its WAV file of the media folder and, for
// the altered and pathological voices, three lines of comment saying what
// the recording shows on a spectrum.

// The tabs of the sound library, in their order on the window.
enum class SoundTab { Normal, Trained, Speech, SoundsNoises, Altered, Pathological, Database, Statistics };
inline constexpr std::size_t kSoundTabCount = 8;
TriText soundTabCaption(SoundTab tab);

struct SoundButton {
    const char* name; // the control's name, e.g. "sbAHomme"
    SoundTab tab;
    TriText group; // the caption of its group on the tab
    TriText caption;
    const char* file;                               // in the media folder
    std::array<const char*, 3> french {"", "", ""}; // comment lines; none for the normal voices and sounds
    std::array<const char*, 3> english {"", "", ""};

    bool commented() const { return *french[0] != '\0'; }
};

inline constexpr std::size_t kSoundButtonCount = 76;
const std::array<SoundButton, kSoundButtonCount>& soundButtons();
// The button of that control name; nullptr when there is none.
const SoundButton* soundButton(const std::string& name);

// The memo a commented button writes to: 2 the altered voices' memo
// (MemoAlter), 3 the pathological voices' (MemoPatho); 0 for the others.
int memoSelector(const SoundButton& button);

// The comment lines shown in a language: English in English, French
// otherwise, except "sbAlter13", whose English lines are shown in Spanish too.
std::array<std::string, 3> commentLines(const SoundButton& button, Language language);

// What the library remembers as the last played file before any sound was
// played.
inline constexpr const char* kUnknownSoundFile = "unknown.WAV";

} // namespace tiravel
