/*
 * Converts normals between memory and a file layout of little-endian doubles, 24 bytes a pixel,
 * row by row. Encoders put each value through PutDouble or PutVec3; readers first fetch a buffer
 * of exactly the expected size and then decode it with GetDouble. Maps are indexed [x][y] while
 * the file runs along rows, so the map functions also transpose.
 */
#include "io/formats/normal_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "io/formats/whole_file.h"

namespace tevra {

namespace {

void PutDouble(std::uint8_t* out, double value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, 8);
    } else {
        // Shifting the integer value puts the lowest byte first whatever the host's own byte order
        // is.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Builds the value from the highest byte, in[7], down to in[0], so it needs neither a byte order
// check nor an aligned pointer.
double GetDouble(const std::uint8_t* in) {
    std::uint64_t bits = 0;
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | in[b];
    return std::bit_cast<double>(bits);
}

void PutVec3(std::uint8_t* out, const Vec3& v) {
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(sizeof(Vec3) == 24, "a normal is three doubles in memory as in the file");
        std::memcpy(out, v.v, 24);
    } else {
        for (int k = 0; k < 3; ++k) PutDouble(out + 8 * k, v[k]);
    }
}

std::vector<std::uint8_t> ReadNormalBytes(const std::string& path, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return ReadExactFile(path, pixels * 24);
}

}  // namespace

void EncodeNormalRows(const Vec3Map& map, int y0, int y1, std::uint8_t* out) {
    const std::size_t rowBytes = 24 * static_cast<std::size_t>(map.Columns());
    for (int x = 0; x < map.Columns(); ++x) {
        const Vec3* column = map[x];
        // Pixel (x, y) lands at 24 × ((y − y0) × width + x): with width 640 and y0 = 16, pixel (2,
        // 17) starts at byte 24 × 642 = 15408.
        std::uint8_t* at = out + 24 * static_cast<std::size_t>(x);
        for (int y = y0; y < y1; ++y, at += rowBytes) PutVec3(at, column[y]);
    }
}

int NormalRowsPerBlock(int width) {
    constexpr std::size_t kMaxBlockBytes = 1 << 20;
    const std::size_t rowBytes = 24 * static_cast<std::size_t>(std::max(width, 1));
    // Width 640 gives 1048576 / 15360 = 68, cut to 16; width 4096 gives 10. A row longer than 1
    // MiB gives 0, raised to 1 so that a caller's loop still advances.
    return static_cast<int>(std::clamp<std::size_t>(kMaxBlockBytes / rowBytes, 1, 16));
}

std::vector<std::uint8_t> EncodeNormalValues(const std::vector<double>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 8);
    for (std::size_t k = 0; k < values.size(); ++k) PutDouble(bytes.data() + 8 * k, values[k]);
    return bytes;
}

std::vector<std::uint8_t> EncodeNormalPixels(const std::vector<Vec3>& normals) {
    std::vector<std::uint8_t> bytes(normals.size() * 24);
    for (std::size_t i = 0; i < normals.size(); ++i) PutVec3(bytes.data() + 24 * i, normals[i]);
    return bytes;
}

Vec3Map ReadNormalFileMap(const std::string& path, int width, int height) {
    const std::vector<std::uint8_t> bytes = ReadNormalBytes(path, width, height);
    Vec3Map map;
    map.Allocate(width, height);
    const std::uint8_t* p = bytes.data();
    // The loops follow the file's order, so p simply moves on 8 bytes per value while the map is
    // addressed by column.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k, p += 8) map[x][y][k] = GetDouble(p);
    return map;
}

std::vector<Vec3> ReadNormalFileRows(const std::string& path, int width, int height) {
    const std::vector<std::uint8_t> bytes = ReadNormalBytes(path, width, height);
    // The exact size check makes this width × height, so the loop below uses up the buffer
    // exactly.
    std::vector<Vec3> normals(bytes.size() / 24);
    const std::uint8_t* p = bytes.data();
    for (Vec3& n : normals)
        for (int k = 0; k < 3; ++k, p += 8) n[k] = GetDouble(p);
    return normals;
}

}  // namespace tevra
