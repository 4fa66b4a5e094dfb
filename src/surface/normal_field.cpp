#include "surface/normal_field.h"

#include <stdexcept>

#include "evaluation/reference_files.h"

namespace tevra::surface {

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
    std::vector<std::uint8_t> mask = tevra::ReadMaskFile(path, width, height);
    for (std::uint8_t& byte : mask) byte = byte != 0 ? 1 : 0;
    return mask;
}

std::vector<Vec3> ReadNormalFile(const std::string& path, int width, int height) {
    const Vec3Map map = ReadNormalFileMap(path, width, height);
    std::vector<Vec3> normals(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            normals[static_cast<std::size_t>(y) * width + x] = map[x][y];
    return normals;
}

}  // namespace tevra::surface
