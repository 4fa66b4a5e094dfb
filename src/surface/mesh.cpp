/*
 * Turns a height map into a coloured triangle mesh and writes it as binary PLY. Domain pixels
 * become vertices in row order, and a per-pixel table of vertex numbers then links them into
 * triangles. The writer assembles the whole file in memory in a fixed byte order and hands it over
 * in one call.
 */
#include "surface/mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "io/formats/atomic_file.h"
#include "surface/surface_error.h"

namespace tevra::surface {

namespace {

// Fractions are dropped, so 200.7 gives 200. Capping at 255 comes before the cast because
// converting an out-of-range double to a byte is undefined.
std::uint8_t ColourByte(double value) {
    if (!(value > 0.0)) return 0;  // also NaN
    return static_cast<std::uint8_t>(std::floor(std::min(value, 255.0)));
}

class LittleEndianBuffer {
  public:
    void Text(const std::string& text) { m_bytes.insert(m_bytes.end(), text.begin(), text.end()); }
    void Byte(std::uint8_t value) { m_bytes.push_back(value); }
    // Shifting takes the lowest byte first whatever the machine's own order: 0x01020304 is stored
    // as 04 03 02 01. Floats and signed integers go through here too.
    void U32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
    void Float(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void Int(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Reserve(std::size_t size) { m_bytes.reserve(size); }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

  private:
    std::vector<unsigned char> m_bytes;
};

}  // namespace

Mesh BuildMesh(const HeightMap& map, const std::vector<Vec3>& albedo, double pixelScale) {
    // Written as a negated range so that a NaN scale is rejected as well.
    if (!(pixelScale > 0.0 && pixelScale <= kMaxPixelScale))
        throw SurfaceError(kMessageBadPixelScale);
    const std::size_t pixels = static_cast<std::size_t>(map.width) * map.height;
    if (!albedo.empty() && albedo.size() != pixels) throw SurfaceError(kMessageSizeMismatch);
    Mesh mesh;
    // -1 marks pixels without a vertex; the triangle pass relies on it to leave out squares that
    // touch the outside of the domain.
    std::vector<std::int32_t> vertexOf(pixels, -1);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const std::size_t i = map.Index(x, y);
            if (!map.domain[i]) continue;
            vertexOf[i] = static_cast<std::int32_t>(mesh.positions.size());
            // Image rows run downward, so y is negated to point up; the same scale on all three
            // axes keeps the slopes unchanged.
            mesh.positions.push_back({static_cast<float>(pixelScale * x),
                                      static_cast<float>(-pixelScale * y),
                                      static_cast<float>(pixelScale * map.heights[i])});
            if (albedo.empty())
                mesh.colours.push_back({200, 200, 200});
            else
                mesh.colours.push_back(
                    {ColourByte(albedo[i][0]), ColourByte(albedo[i][1]), ColourByte(albedo[i][2])});
        }
    for (int y = 0; y + 1 < map.height; ++y)
        for (int x = 0; x + 1 < map.width; ++x) {
            const std::int32_t a = vertexOf[map.Index(x, y)];      // top left
            const std::int32_t b = vertexOf[map.Index(x + 1, y)];  // top right
            const std::int32_t c = vertexOf[map.Index(x, y + 1)];  // bottom left
            const std::int32_t d = vertexOf[map.Index(x + 1, y + 1)];
            if (a < 0 || b < 0 || c < 0 || d < 0) continue;
            // With y pointing up, both triangles run counter-clockwise seen from the viewer, so
            // their faces point toward +z. They share the diagonal from b to c; changing the order
            // of one alone would flip its face.
            mesh.triangles.push_back({a, c, b});
            mesh.triangles.push_back({b, c, d});
        }
    return mesh;
}

void WritePlyMesh(const std::string& path, const Mesh& mesh) {
    LittleEndianBuffer out;
    // A vertex takes 3 × 4 + 3 = 15 bytes and a triangle 1 + 3 × 4 = 13.
    out.Reserve(256 + mesh.positions.size() * 15 + mesh.triangles.size() * 13);
    out.Text("ply\nformat binary_little_endian 1.0\n");
    out.Text("comment Tevra height mesh: x right, y up, z toward the viewer\n");
    out.Text("element vertex " + std::to_string(mesh.positions.size()) + "\n");
    out.Text("property float x\nproperty float y\nproperty float z\n");
    out.Text("property uchar red\nproperty uchar green\nproperty uchar blue\n");
    out.Text("element face " + std::to_string(mesh.triangles.size()) + "\n");
    out.Text("property list uchar int vertex_indices\nend_header\n");
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        for (float value : mesh.positions[v]) out.Float(value);
        for (std::uint8_t value : mesh.colours[v]) out.Byte(value);
    }
    for (const auto& triangle : mesh.triangles) {
        // The list property in the header needs each face to begin with its index count as one
        // byte.
        out.Byte(3);
        for (std::int32_t index : triangle) out.Int(index);
    }
    WriteWholeFile(path, out.Bytes().data(), out.Bytes().size());
}

}  // namespace tevra::surface
