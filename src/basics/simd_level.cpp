/*
 * Finds the highest instruction set level that both the build and the processor support, lets the
 * TEVRA_SIMD environment variable lower it, and gives levels their names.
 */
#include "basics/simd_level.h"

#include <cstdlib>
#include <cstring>

namespace tevra {

namespace {

SimdLevel SupportedLevel() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(TEVRA_SCALAR_ONLY)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return SimdLevel::Avx512;
    if (__builtin_cpu_supports("avx2")) return SimdLevel::Avx2;
    return SimdLevel::Sse2;
#else
    return SimdLevel::Scalar;
#endif
}

}  // namespace

SimdLevel ActiveSimdLevel() {
    // The processor is probed once, on the first call; the variable is read again on each call.
    static const SimdLevel supported = SupportedLevel();
    SimdLevel level = supported;
    if (const char* asked = std::getenv("TEVRA_SIMD")) {
        if (std::strcmp(asked, "scalar") == 0) level = SimdLevel::Scalar;
        // The comparison keeps a request from raising the level: "avx2" on a processor limited to
        // SSE2 stays at Sse2. Unknown words change nothing.
        if (std::strcmp(asked, "sse2") == 0 && level > SimdLevel::Sse2) level = SimdLevel::Sse2;
        if (std::strcmp(asked, "avx2") == 0 && level > SimdLevel::Avx2) level = SimdLevel::Avx2;
    }
    return level;
}

const char* SimdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Scalar:
            return "scalar";
        case SimdLevel::Sse2:
            return "sse2";
        case SimdLevel::Avx2:
            return "avx2";
        case SimdLevel::Avx512:
            return "avx512";
    }
    return "?";
}

}  // namespace tevra
