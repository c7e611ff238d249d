#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tiravel {

// The synthetic reference sounds of the media library: every file of the
// sound library's buttons, made by the program's own synthesizers from a
// short description of what its caption and comment lines say. A clinic
// replaces any of them by its own recording under the same name.

// The file names, each once, in the order of the buttons.
std::vector<std::string> referenceSoundFiles();

// The samples (16-bit mono at 22050 Hz) of one file; empty for a name that
// is not a reference sound.
std::vector<std::int16_t> makeReferenceSound(const std::string& fileName);

// The README of the generated media folder, saying what the material is
// and how to replace it.
std::string referenceSoundsReadme();

// Writes every reference sound and the README into folder (created when
// missing). False, after a message on standard error, when a file could not
// be written.
bool writeReferenceSounds(const std::string& folder);

} // namespace tiravel
