/*
 * Returns the build-defined TIRAVEL_VERSION; the file refuses to compile without it.
 */
#include "ProgramVersion.h"

#ifndef TIRAVEL_VERSION
#error "the build gives TIRAVEL_VERSION, the project's version"
#endif

namespace tiravel {

const char* programVersion()
{
    return TIRAVEL_VERSION;
}

} // namespace tiravel
