#include "evaluation/reference_files.h"

#include <cstring>

#include "input/readers.h"

namespace tevra {

Vec3Map ReadNormalFileMap(const std::string& path, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path, pixels * 24);
    Vec3Map map;
    map.Allocate(width, height);
    const std::uint8_t* p = bytes.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k, p += 8) {
                std::uint64_t bits = 0;
                for (int b = 7; b >= 0; --b) bits = (bits << 8) | p[b];
                double value;
                std::memcpy(&value, &bits, sizeof value);
                map[x][y][k] = value;
            }
    return map;
}

std::vector<std::uint8_t> ReadMaskFile(const std::string& path, int width, int height) {
    return ReadFileBytes(path, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

}  // namespace tevra
