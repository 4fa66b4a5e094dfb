#include "dataset_fixtures.h"

#include <matio.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "io/codecs/image_write.h"

namespace tevra::testing {

SphereSet::SphereSet() {
    const double raw[][3] = {{0.05, -0.1, 1.0}, {0.6, 0.1, 0.8},  {-0.5, 0.3, 0.8},
                             {0.1, 0.6, 0.8},   {0.2, -0.6, 0.8}, {-0.4, -0.4, 0.8}};
    for (const auto& r : raw) {
        const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        lights.push_back(Vec3{{r[0] / length, r[1] / length, r[2] / length}});
    }
    intensities = {Vec3{{1.0, 0.5, 2.0}}, Vec3{{0.8, 0.8, 0.8}}, Vec3{{1.2, 0.6, 0.9}},
                   Vec3{{0.7, 1.4, 1.0}}, Vec3{{1.0, 1.0, 0.5}}, Vec3{{0.9, 1.1, 1.3}}};
}

bool SphereSet::Inside(int x, int y) const {
    const double dx = (x - centreX) / radius, dy = (y - centreY) / radius;
    return dx * dx + dy * dy < 0.95;
}

Vec3 SphereSet::Normal(int x, int y) const {
    if (!Inside(x, y)) return Vec3{};
    const double dx = (x - centreX) / radius, dy = (y - centreY) / radius;
    return Vec3{{dx, dy, std::sqrt(1.0 - dx * dx - dy * dy)}};
}

double SphereSet::Value(std::size_t i, int x, int y, int c) const {
    const Vec3 n = Normal(x, y);
    const Vec3& l = lights[i];
    const double shade = std::max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]);
    return 0.4 * shade * intensities[i][static_cast<std::size_t>(c)];
}

void WriteTga(const std::string& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& rgb) {
    std::string bytes(18, '\0');
    bytes[2] = channels == 1 ? 3 : 2;  // uncompressed grey or true colour
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = static_cast<char>(8 * channels);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            for (int c = channels - 1; c >= 0; --c)  // BGR
                bytes += static_cast<char>(
                    rgb[(static_cast<std::size_t>(y) * width + x) * channels + c]);
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteMat(const std::string& path, const std::string& variable, int width, int height,
              int depth, const std::vector<double>& columnMajor) {
    mat_t* mat = Mat_CreateVer(path.c_str(), nullptr, MAT_FT_MAT5);
    if (mat == nullptr) throw std::runtime_error("cannot create " + path);
    std::size_t dims[3] = {static_cast<std::size_t>(height), static_cast<std::size_t>(width),
                           static_cast<std::size_t>(depth)};
    matvar_t* var = Mat_VarCreate(variable.c_str(), MAT_C_DOUBLE, MAT_T_DOUBLE, 3, dims,
                                  const_cast<double*>(columnMajor.data()), 0);
    Mat_VarWrite(mat, var, MAT_COMPRESSION_NONE);
    Mat_VarFree(var);
    Mat_Close(mat);
}

std::string WriteDiligentFolder(const TempDir& dir, const std::string& name, const SphereSet& set,
                                const DiligentOptions& o) {
    const std::filesystem::path folder = dir.Path() / name;
    std::filesystem::create_directories(folder);
    const int w = set.width, h = set.height;
    std::ostringstream names, lights, intensities;
    lights.precision(17);
    const int named = o.namedImages < 0 ? static_cast<int>(set.lights.size()) : o.namedImages;
    for (std::size_t i = 0; i < set.lights.size(); ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "%03zu.png", i + 1);
        if (static_cast<int>(i) < named) names << file << "\n";
        const Vec3& l = set.lights[i];
        lights << l[0] << " " << -l[1] << " " << l[2] << "\n";
        const Vec3& v = set.intensities[i];
        intensities << (o.zeroIntensity && i == 1 ? 0.0 : v[0]) << " " << v[1] << " " << v[2]
                    << "\n";
        if (!o.writeAllImages && i + 1 == set.lights.size()) continue;
        std::vector<std::uint16_t> samples(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    samples[(static_cast<std::size_t>(y) * w + x) * 3 + c] =
                        static_cast<std::uint16_t>(std::lround(65535.0 * set.Value(i, x, y, c)));
        imageio::WritePng16((folder / file).string(), w, h, 3, samples);
    }
    std::ofstream(folder / "filenames.txt") << names.str();
    std::ofstream(folder / "light_directions.txt") << lights.str();
    std::ofstream(folder / "light_intensities.txt") << intensities.str();

    const int mw = o.maskWidth < 0 ? w : o.maskWidth;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(mw) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < mw; ++x)
            mask[static_cast<std::size_t>(y) * mw + x] = set.Inside(x, y) ? 255 : 0;
    imageio::WritePng8((folder / "mask.png").string(), mw, h, 1, mask);

    const int gw = o.matWidth < 0 ? w : o.matWidth;
    std::vector<double> truth(static_cast<std::size_t>(gw) * h * o.matDepth, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < gw; ++x) {
            const Vec3 n = set.Normal(x, y);
            const double upward[3] = {n[0], -n[1], n[2]};
            for (int k = 0; k < std::min(3, o.matDepth); ++k)
                truth[static_cast<std::size_t>(y) +
                      static_cast<std::size_t>(h) * (x + static_cast<std::size_t>(gw) * k)] =
                    upward[k];
        }
    WriteMat((folder / "Normal_gt.mat").string(), o.matVariable, gw, h, o.matDepth, truth);
    return folder.string();
}

std::string WriteListLayout(const TempDir& dir, const std::string& name, const SphereSet& set) {
    const std::filesystem::path folder = dir.Path() / name;
    std::filesystem::create_directories(folder / "obj");
    const int w = set.width, h = set.height;
    std::ostringstream list, lights;
    lights.precision(17);
    list << set.lights.size() << "\n";
    lights << set.lights.size() << "\n";
    for (std::size_t i = 0; i < set.lights.size(); ++i) {
        const std::string file = "obj/obj." + std::to_string(i) + ".tga";
        list << name << "/" << file << "\n";
        const Vec3& l = set.lights[i];
        lights << l[0] << " " << -l[1] << " " << l[2] << "\n";
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<std::uint8_t>(
                        std::lround(std::min(255.0, 255.0 * set.Value(i, x, y, c))));
        WriteTga((folder / file).string(), w, h, 3, rgb);
    }
    list << name << "/obj/obj.mask.tga\n";
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<std::size_t>(y) * w + x] = set.Inside(x, y) ? 255 : 0;
    WriteTga((folder / "obj" / "obj.mask.tga").string(), w, h, 1, mask);
    std::ofstream(folder / "obj.txt") << list.str();
    std::ofstream(folder / "lights.txt") << lights.str();
    return (folder / "obj.txt").string();
}

}  // namespace tevra::testing
