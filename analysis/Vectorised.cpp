/*
 * Reports once, cached for the whole process, whether the processor runs AVX2.
 */
#include "Vectorised.h"

namespace tiravel {

bool processorHasAvx2()
{
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

} // namespace tiravel
