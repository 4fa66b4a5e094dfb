// Small normal fields with known heights for the surface tests.
#pragma once

#include <cmath>
#include <vector>

#include "surface/height_map.h"
#include "surface/normal_field.h"

namespace tevra::surface::testing {

// A frame whose every pixel has the same normal; the domain is the whole frame.
inline NormalField UniformField(int width, int height, Vec3 normal) {
    NormalField field;
    field.width = width;
    field.height = height;
    field.normals.assign(field.PixelCount(), normal);
    field.domain.assign(field.PixelCount(), 1);
    return field;
}

// A sphere of radius r (pixels) centred at (cx, cy) on a background outside the domain, with
// its exact normals at the pixel centres and its height toward the viewer in `truth`.
inline NormalField SphereField(int width, int height, double cx, double cy, double r,
                               std::vector<double>& truth) {
    NormalField field;
    field.width = width;
    field.height = height;
    field.normals.assign(field.PixelCount(), Vec3{{0.0, 0.0, 1.0}});
    field.domain.assign(field.PixelCount(), 0);
    field.albedo.assign(field.PixelCount(), Vec3{});
    truth.assign(field.PixelCount(), 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
            const double rr = dx * dx + dy * dy;
            if (rr >= 1.0) continue;
            const std::size_t i = field.Index(x, y);
            const double dz = std::sqrt(1.0 - rr);
            field.normals[i] = Vec3{{dx, dy, dz}};
            field.domain[i] = 1;
            field.albedo[i] = Vec3{{200.0, 100.0 + x % 50, 50.0}};
            truth[i] = r * dz;
        }
    return field;
}

// Error of heights against the truth over the pixels where `use` is set, after removing the
// best constant: the root mean square, relative to the truth's range over those pixels.
inline double RelativeRmsError(const std::vector<double>& heights, const std::vector<double>& truth,
                               const std::vector<std::uint8_t>& use) {
    double sum = 0.0, low = 1e300, high = -1e300;
    std::size_t count = 0;
    for (std::size_t i = 0; i < use.size(); ++i)
        if (use[i]) {
            sum += heights[i] - truth[i];
            low = std::min(low, truth[i]);
            high = std::max(high, truth[i]);
            ++count;
        }
    const double offset = sum / static_cast<double>(count);
    double squares = 0.0;
    for (std::size_t i = 0; i < use.size(); ++i)
        if (use[i]) {
            const double e = heights[i] - truth[i] - offset;
            squares += e * e;
        }
    return std::sqrt(squares / static_cast<double>(count)) / (high - low);
}

}  // namespace tevra::surface::testing
