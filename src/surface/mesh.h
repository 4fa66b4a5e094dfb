// Triangle meshes of height maps, and the binary PLY writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "surface/height_map.h"

namespace tevra::surface {

// Largest pixel scale: keeps every coordinate well inside the range of a float.
inline constexpr double kMaxPixelScale = 1e9;

struct Mesh {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<std::uint8_t, 3>> colours;  // red, green, blue
    std::vector<std::array<std::int32_t, 3>> triangles;
};

// One vertex per domain pixel, in row-major order, and two triangles for every 2 × 2 block of
// pixels that lies wholly in the domain. Pixel (x, y) of height h becomes the point
// (s·x, −s·y, s·h) for pixel scale s: the mesh is right-handed with y up and z toward the
// viewer, as mesh viewers expect, and the triangles turn counter-clockwise seen from the
// viewer. Colours are the albedo rounded down and limited to 0..255; grey 200 when the albedo
// is empty. Throws SurfaceError for a scale outside (0, kMaxPixelScale], or an albedo of
// another size.
Mesh BuildMesh(const HeightMap& heights, const std::vector<Vec3>& albedo, double pixelScale);

// The mesh as a binary little-endian PLY file: vertex x, y, z as float and red, green, blue as
// uchar; faces as a uchar count and int indices. The file is replaced only when written whole;
// throws FileError otherwise.
void WritePlyMesh(const std::string& path, const Mesh& mesh);

}  // namespace tevra::surface
