// Which vector instructions the kernels that choose them at run time may use. Every level gives
// the same bits; the choice only changes the speed.
#pragma once

namespace tevra {

enum class SimdLevel {
    Scalar,  // one value at a time
    Sse2,    // two doubles per instruction (every x86-64 processor)
    Avx2,    // four doubles per instruction
    Avx512,  // eight doubles per instruction (AVX-512F); where a kernel has no use for it, AVX2
};

// The widest level this processor runs, lowered by the environment variable TEVRA_SIMD
// ("scalar", "sse2", "avx2" or "avx512"; read at every call), which the comparison tests use to
// check that the levels agree.
SimdLevel ActiveSimdLevel();

// The level's name as TEVRA_SIMD spells it.
const char* SimdLevelName(SimdLevel level);

}  // namespace tevra
