#pragma once

namespace tiravel {

// The version of TIRAVEL 4, set once in the build (the project's version):
// the start window, the About window, --version of both programs and the
// Debian package show the same number.
const char* programVersion();

} // namespace tiravel
