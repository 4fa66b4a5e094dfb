#include "surface/normal_field.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "workspace/file_error.h"

namespace tevra::surface {

namespace {

std::string GroupThousands(std::size_t value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
    return digits;
}

// The whole content of a regular file that must be exactly `size` bytes long.
std::vector<unsigned char> ReadExactly(const std::string& path, std::size_t size) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw FileError(path, "開けません（" + SystemErrorText(errno) + "）");
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0)
        throw FileError(path, "開けません（" + SystemErrorText(errno) + "）");
    if (!S_ISREG(info.st_mode))
        throw FileError(path,
                        S_ISDIR(info.st_mode) ? "フォルダーです" : "通常のファイルではありません");
    const auto actual = static_cast<std::size_t>(info.st_size);
    if (actual != size)
        throw FileError(path, "大きさが " + GroupThousands(size) + " バイトではありません（" +
                                  GroupThousands(actual) + " バイトです）");
    std::vector<unsigned char> bytes(size);
    if (size > 0 && std::fread(bytes.data(), 1, size, file.get()) != size)
        throw FileError(path, "読み込めません（" + SystemErrorText(errno) + "）");
    return bytes;
}

double LittleEndianDouble(const unsigned char* b) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    return std::bit_cast<double>(bits);
}

}  // namespace

std::vector<std::uint8_t> DomainFromAlbedo(const std::vector<Vec3>& albedo) {
    std::vector<std::uint8_t> domain(albedo.size(), 0);
    for (std::size_t i = 0; i < albedo.size(); ++i)
        domain[i] = (albedo[i][0] != 0.0 || albedo[i][1] != 0.0 || albedo[i][2] != 0.0) ? 1 : 0;
    return domain;
}

NormalField FieldFromMaps(const Vec3Map& normals, const Vec3Map& albedo) {
    NormalField field;
    field.width = normals.Columns();
    field.height = normals.Rows();
    if (albedo.Columns() != field.width || albedo.Rows() != field.height)
        throw std::invalid_argument("normal and albedo maps differ in size");
    field.normals.resize(field.PixelCount());
    field.albedo.resize(field.PixelCount());
    for (int y = 0; y < field.height; ++y)
        for (int x = 0; x < field.width; ++x) {
            field.normals[field.Index(x, y)] = normals[x][y];
            field.albedo[field.Index(x, y)] = albedo[x][y];
        }
    field.domain = DomainFromAlbedo(field.albedo);
    return field;
}

std::vector<std::uint8_t> ReadMaskFile(const std::string& path, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<unsigned char> bytes = ReadExactly(path, pixels);
    std::vector<std::uint8_t> mask(pixels);
    for (std::size_t i = 0; i < pixels; ++i) mask[i] = bytes[i] != 0 ? 1 : 0;
    return mask;
}

std::vector<Vec3> ReadNormalFile(const std::string& path, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<unsigned char> bytes = ReadExactly(path, pixels * 24);
    std::vector<Vec3> normals(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
        for (int k = 0; k < 3; ++k) normals[i][k] = LittleEndianDouble(&bytes[i * 24 + 8 * k]);
    return normals;
}

}  // namespace tevra::surface
