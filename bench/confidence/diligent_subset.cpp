// tevra-diligent-subset: K well-spread lights of a DiLiGenT-style folder as an input set with
// its mask and true normals, for measuring the confidence map until the import tool reads such
// folders itself. Placement as in ../shared/realdata/diligent_ball: source rows 16..495, 14
// columns of black on each side; each channel divided by its light's intensity; one scale for
// the set that puts the brightest 0.5 % of the object's values at 255.
#include <matio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "io/codecs/image_read.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRowOffset = 16;
constexpr int kColumnOffset = 14;

using Vec = std::array<double, 3>;

std::vector<std::vector<double>> ReadRows(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;) row.push_back(v);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

double AngleBetween(const Vec& a, const Vec& b) {
    const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    return std::acos(std::clamp(d / (la * lb), -1.0, 1.0));
}

// Starts from the light nearest the viewing direction, then adds the light whose smallest angle
// to those chosen is largest.
std::vector<int> FarthestPoint(const std::vector<Vec>& lights, int k) {
    std::vector<int> chosen;
    int first = 0;
    for (int i = 1; i < static_cast<int>(lights.size()); ++i)
        if (AngleBetween(lights[i], {0, 0, 1}) < AngleBetween(lights[first], {0, 0, 1})) first = i;
    chosen.push_back(first);
    while (static_cast<int>(chosen.size()) < k) {
        int best = -1;
        double bestGap = -1.0;
        for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
            if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
            double gap = 1e9;
            for (const int c : chosen) gap = std::min(gap, AngleBetween(lights[i], lights[c]));
            if (gap > bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        chosen.push_back(best);
    }
    return chosen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: tevra-diligent-subset DIR K OUTDIR PREFIX\n";
        return 2;
    }
    try {
        const std::string dir = argv[1];
        const int k = std::stoi(argv[2]);
        const std::string out = std::string(argv[3]) + "/" + argv[4];
        const auto directions = ReadRows(dir + "/light_directions.txt");
        const auto intensities = ReadRows(dir + "/light_intensities.txt");
        std::vector<std::string> names;
        {
            std::ifstream in(dir + "/filenames.txt");
            for (std::string name; in >> name;) names.push_back(name);
        }
        std::vector<Vec> lights;
        for (const auto& d : directions) lights.push_back({d[0], -d[1], d[2]});  // y down
        const std::vector<int> chosen = FarthestPoint(lights, k);

        const tevra::imageio::Image mask = tevra::imageio::ReadImage(dir + "/mask.png");
        const auto inside = [&](int x, int y) { return mask.At(x, y, 0) != 0; };

        std::vector<std::vector<double>> linear;  // per chosen image: source pixels × 3
        std::vector<double> objectValues;
        int sw = 0, sh = 0;
        for (const int i : chosen) {
            const tevra::imageio::Image image = tevra::imageio::ReadImage(dir + "/" + names[i]);
            sw = image.width;
            sh = image.height;
            std::vector<double> values(static_cast<std::size_t>(sw) * sh * 3);
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const double v = image.At(x, y, std::min(c, image.channels - 1)) /
                                         intensities[i][static_cast<std::size_t>(c)];
                        values[(static_cast<std::size_t>(y) * sw + x) * 3 + c] = v;
                        if (inside(x, y)) objectValues.push_back(v);
                    }
            linear.push_back(std::move(values));
        }
        std::sort(objectValues.begin(), objectValues.end());
        const double top = objectValues[static_cast<std::size_t>(objectValues.size() * 0.995)];
        const double scale = 255.0 / top;

        const auto place = [&](int sx, int sy, int& x, int& y) {
            x = sx + kColumnOffset;
            y = sy - kRowOffset;
            return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
        };
        for (int j = 0; j < k; ++j) {
            std::vector<unsigned char> bytes(kWidth * kHeight * 3, 0);
            for (int sy = 0; sy < sh; ++sy)
                for (int sx = 0; sx < sw; ++sx) {
                    int x, y;
                    if (!place(sx, sy, x, y)) continue;
                    for (int c = 0; c < 3; ++c) {
                        const double v =
                            linear[j][(static_cast<std::size_t>(sy) * sw + sx) * 3 + c] * scale;
                        bytes[(static_cast<std::size_t>(y) * kWidth + x) * 3 + c] =
                            static_cast<unsigned char>(std::clamp(std::round(v), 0.0, 255.0));
                    }
                }
            std::ofstream(out + "." + std::to_string(j) + ".640.480.uchar.img.tev",
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            const Vec& l = lights[chosen[j]];
            const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
            std::ofstream light(out + "." + std::to_string(j) + ".light.tev");
            light.precision(17);
            light << l[0] / length << "\n" << l[1] / length << "\n" << l[2] / length << "\n";
            std::cout << j << " " << names[chosen[j]] << "\n";
        }

        mat_t* file = Mat_Open((dir + "/Normal_gt.mat").c_str(), MAT_ACC_RDONLY);
        if (!file) throw std::runtime_error("cannot read Normal_gt.mat");
        matvar_t* var = Mat_VarRead(file, "Normal_gt");
        if (!var || var->rank != 3 || var->class_type != MAT_C_DOUBLE ||
            static_cast<int>(var->dims[0]) != sh || static_cast<int>(var->dims[1]) != sw)
            throw std::runtime_error("Normal_gt is not a " + std::to_string(sh) + " × " +
                                     std::to_string(sw) + " × 3 double array");
        const double* gt = static_cast<const double*>(var->data);
        std::vector<double> normals(kWidth * kHeight * 3, 0.0);
        std::vector<unsigned char> maskBytes(kWidth * kHeight, 0);
        for (int sy = 0; sy < sh; ++sy)
            for (int sx = 0; sx < sw; ++sx) {
                int x, y;
                if (!place(sx, sy, x, y) || !inside(sx, sy)) continue;
                const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
                maskBytes[at] = 1;
                const std::size_t plane = static_cast<std::size_t>(sh) * sw;
                const std::size_t src = static_cast<std::size_t>(sx) * sh + sy;  // column-major
                normals[at * 3 + 0] = gt[src];
                normals[at * 3 + 1] = -gt[src + plane];
                normals[at * 3 + 2] = gt[src + 2 * plane];
            }
        Mat_VarFree(var);
        Mat_Close(file);
        std::ofstream(out + ".640.480.gtnormal.tev", std::ios::binary)
            .write(reinterpret_cast<const char*>(normals.data()),
                   static_cast<std::streamsize>(normals.size() * sizeof(double)));
        std::ofstream(out + ".mask.640.480.uchar", std::ios::binary)
            .write(reinterpret_cast<const char*>(maskBytes.data()),
                   static_cast<std::streamsize>(maskBytes.size()));
    } catch (const std::exception& error) {
        std::cerr << "tevra-diligent-subset: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
