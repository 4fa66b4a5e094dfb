#include "files/normal_file.h"

#include <sys/stat.h>

#include <cstring>

#include "files/file_error.h"
#include "files/image_file.h"
#include "workspace/translation.h"

namespace tevra {

namespace {

std::string GroupThousands(std::uintmax_t value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
    return digits;
}

// The whole of a file that must hold exactly size bytes: a longer one (a file with a header, a
// picture of another size) would be read from its start as nonsense.
std::vector<std::uint8_t> ReadExactFile(const std::string& path, std::size_t size) {
    std::vector<std::uint8_t> bytes = ReadFileBytes(path, size);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > size)
        throw FileError(path, Tr("ファイルの大きさが違います（") + GroupThousands(size) +
                                  Tr(" バイトのはずですが、") +
                                  GroupThousands(static_cast<std::uintmax_t>(info.st_size)) +
                                  Tr(" バイトあります）"));
    return bytes;
}

}  // namespace

Vec3Map ReadNormalFileMap(const std::string& path, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<std::uint8_t> bytes = ReadExactFile(path, pixels * 24);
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
    return ReadExactFile(path, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

}  // namespace tevra
