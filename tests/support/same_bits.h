// Bit-for-bit equality of results, where a tolerance would hide a changed computation.
#pragma once

#include <cstring>

#include "basics/pixel_map.h"

namespace tevra::testing {

inline bool SameBits(const Vec3Map& a, const Vec3Map& b) {
    return a.Size() == b.Size() && std::memcmp(a.Data(), b.Data(), a.Size() * sizeof(Vec3)) == 0;
}

inline bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace tevra::testing
