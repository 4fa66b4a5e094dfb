// The input of the integrators: a normal field, the domain to integrate over and, for the mesh
// colours, the albedo. Every array is row-major: pixel (x, y) at y × width + x.
#pragma once

#include <cstdint>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra::surface {

struct NormalField {
    int width = 0;
    int height = 0;
    std::vector<Vec3> normals;         // x right, y down, z toward the viewer
    std::vector<std::uint8_t> domain;  // 1 where a height is wanted
    std::vector<Vec3> albedo;          // red, green, blue in 0..255; may be empty

    std::size_t PixelCount() const { return static_cast<std::size_t>(width) * height; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

// The object mask of an albedo map: 1 where any channel is non-zero. Compute leaves the albedo
// of background pixels (nothing measured) at exactly 0, so these are the pixels with a normal.
std::vector<std::uint8_t> DomainFromAlbedo(const std::vector<Vec3>& albedo);

// Parts of an albedo domain smaller than this (4-neighbours) are dropped by TidyDomain.
inline constexpr int kMinPartPixels = 16;

// Tidies a domain taken from the albedo, row-major width × height: pixels outside it that the
// frame's border cannot reach through outside pixels (holes, where Compute saw only shadow)
// join it, and parts of fewer than kMinPartPixels pixels leave it. Such specks appear where
// shadow breaks up a silhouette; each would float at its own height.
void TidyDomain(std::vector<std::uint8_t>& domain, int width, int height);

// A field from the workspace's [x][y] maps (column-major), with the domain from the albedo.
NormalField FieldFromMaps(const Vec3Map& normals, const Vec3Map& albedo);

}  // namespace tevra::surface
