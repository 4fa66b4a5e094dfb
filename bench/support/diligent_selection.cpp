#include "support/diligent_selection.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "io/codecs/image_read.h"

namespace tevra::bench {

namespace {

std::vector<Vec3> ReadTriples(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Vec3> rows;
    Vec3 v;
    while (in >> v[0] >> v[1] >> v[2]) rows.push_back(v);
    return rows;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

double Cosine(const Vec3& a, const Vec3& b) { return Dot(a, b) / (Norm(a) * Norm(b)); }

}  // namespace

std::vector<int> SelectSpreadLights(const std::vector<Vec3>& lights, int k) {
    const int n = static_cast<int>(lights.size());
    std::vector<int> chosen;
    if (n == 0 || k <= 0) return chosen;
    int first = 0;
    for (int i = 1; i < n; ++i)
        if (lights[i][2] / Norm(lights[i]) > lights[first][2] / Norm(lights[first])) first = i;
    chosen.push_back(first);
    while (static_cast<int>(chosen.size()) < std::min(k, n)) {
        int best = -1;
        double bestCosine = 2.0;  // the largest cosine to the chosen ones; smaller is farther
        for (int i = 0; i < n; ++i) {
            if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
            double nearest = -2.0;
            for (const int j : chosen) nearest = std::max(nearest, Cosine(lights[i], lights[j]));
            if (nearest < bestCosine) {
                bestCosine = nearest;
                best = i;
            }
        }
        chosen.push_back(best);
    }
    return chosen;
}

std::vector<int> LoadDiligentSelection(CTevraView& view, const std::string& folder, int k,
                                       const std::vector<std::uint8_t>& mask,
                                       const DiligentPlacement& placement) {
    std::vector<Vec3> directions = ReadTriples(folder + "/light_directions.txt");
    const std::vector<Vec3> intensities = ReadTriples(folder + "/light_intensities.txt");
    const std::vector<std::string> names = ReadLines(folder + "/filenames.txt");
    if (directions.size() != intensities.size() || directions.size() != names.size())
        throw std::runtime_error("the lists of " + folder + " differ in length");
    for (Vec3& d : directions) d[1] = -d[1];
    const std::vector<int> chosen = SelectSpreadLights(directions, k);

    const int width = view.m_width;
    const int height = view.m_height;
    // Per chosen image, the linear values of the frame (row-major, three channels).
    std::vector<std::vector<double>> frames;
    std::vector<double> inside;
    for (const int index : chosen) {
        const imageio::Image image =
            imageio::ReadImage(folder + "/" + names[static_cast<std::size_t>(index)]);
        if (image.channels < 3) throw std::runtime_error("not a colour image: " + names[index]);
        std::vector<double> frame(static_cast<std::size_t>(width) * height * 3, 0.0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int r = y - placement.rowOffset;
                const int c = x - placement.columnOffset;
                if (r < 0 || r >= image.height || c < 0 || c >= image.width) continue;
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                for (int ch = 0; ch < 3; ++ch) {
                    const double value = image.At(c, r, ch) / intensities[index][ch];
                    frame[at * 3 + ch] = value;
                    if (mask[at]) inside.push_back(value);
                }
            }
        frames.push_back(std::move(frame));
    }
    if (inside.empty()) throw std::runtime_error("the mask holds no pixel");
    const auto top = static_cast<std::ptrdiff_t>(
        std::floor((1.0 - placement.topShare) * static_cast<double>(inside.size() - 1)));
    std::nth_element(inside.begin(), inside.begin() + top, inside.end());
    const double scale = 255.0 / inside[static_cast<std::size_t>(top)];

    for (std::size_t i = 0; i < chosen.size(); ++i) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    const double value = std::floor(
                        frames[i][(static_cast<std::size_t>(y) * width + x) * 3 + ch] * scale +
                        0.5);
                    view.m_images[i][x][y][ch] =
                        static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
                }
        view.m_lights[i] = directions[static_cast<std::size_t>(chosen[i])];
    }
    view.m_pairCount = static_cast<int>(chosen.size());
    view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
    return chosen;
}

}  // namespace tevra::bench
