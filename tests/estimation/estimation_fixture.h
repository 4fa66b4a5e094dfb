// Small helpers shared by the estimation tests.
#pragma once

#include <cmath>
#include <cstring>

#include "scene/scene_generator.h"
#include "workspace/tevra_view.h"

namespace tevra::testing {

// Puts a generated scene into the workspace as Open leaves it.
inline void LoadScene(CTevraView& view, const scene::Scene& s) {
    const int n = static_cast<int>(s.images.size());
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                for (int c = 0; c < 3; ++c)
                    view.m_images[slot][x][y][c] =
                        s.images[slot][(static_cast<std::size_t>(y) * s.width + x) * 3 + c];
        view.m_lights[slot] = s.lights[slot];
    }
    view.m_pairCount = n;
    view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
}

inline bool SameBits(const Vec3Map& a, const Vec3Map& b) {
    return a.Size() == b.Size() && std::memcmp(a.Data(), b.Data(), a.Size() * sizeof(Vec3)) == 0;
}

inline bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Angle between two vectors in degrees.
inline double AngleDegrees(const Vec3& a, const Vec3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double c = std::fmax(-1.0, std::fmin(1.0, dot / (la * lb)));
    return std::acos(c) * 180.0 / 3.141592653589793;
}

}  // namespace tevra::testing
