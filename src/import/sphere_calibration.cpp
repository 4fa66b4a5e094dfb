#include "import/sphere_calibration.h"

#include <algorithm>
#include <cmath>

#include "basics/translation.h"
#include "import/import_error.h"
#include "io/codecs/image_read.h"

namespace tevra::import {

SphereOutline FindSphere(const MaskPicture& mask, const std::string& name) {
    double sx = 0.0, sy = 0.0, area = 0.0;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.inside[static_cast<std::size_t>(y) * mask.width + x]) {
                sx += x;
                sy += y;
                area += 1.0;
            }
    if (area == 0.0)
        throw ImportError(Tr("球のマスク「") + name + Tr("」に内側の画素がありません"));
    const double pi = std::acos(-1.0);
    return {sx / area, sy / area, std::sqrt(area / pi)};
}

Highlight FindHighlight(const std::vector<double>& brightness, const MaskPicture& mask,
                        const SphereOutline& sphere, const std::string& name) {
    double top = 0.0;
    for (std::size_t p = 0; p < brightness.size(); ++p)
        if (mask.inside[p]) top = std::max(top, brightness[p]);
    if (!(top > 0.0)) throw ImportError(Tr("「") + name + Tr("」の球の中に明るい画素がありません"));
    double sx = 0.0, sy = 0.0, sw = 0.0;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * mask.width + x;
            if (!mask.inside[p] || brightness[p] < 0.9 * top) continue;
            sx += brightness[p] * x;
            sy += brightness[p] * y;
            sw += brightness[p];
        }
    Highlight h;
    h.x = sx / sw;
    h.y = sy / sw;
    double nx = (h.x - sphere.centreX) / sphere.radius;
    double ny = (h.y - sphere.centreY) / sphere.radius;
    const double r2 = nx * nx + ny * ny;
    // A highlight on the rim (or just past it, from the outline's rounding) grazes the sphere.
    if (r2 > 1.0) {
        const double r = std::sqrt(r2);
        nx /= r;
        ny /= r;
    }
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    h.light = Vec3{{2.0 * nz * nx, 2.0 * nz * ny, 2.0 * nz * nz - 1.0}};
    return h;
}

std::vector<Highlight> CalibrateFromSphere(const std::vector<std::string>& images,
                                           const std::string& maskPath) {
    const MaskPicture mask = ReadMaskPicture(maskPath);
    const SphereOutline sphere = FindSphere(mask, maskPath);
    std::vector<Highlight> lights;
    for (const std::string& path : images) {
        const imageio::Image image = imageio::ReadImage(path);
        if (image.width != mask.width || image.height != mask.height)
            throw ImportError(Tr("「") + path + Tr("」の大きさ ") + std::to_string(image.width) +
                              Tr("×") + std::to_string(image.height) +
                              Tr(" が球のマスクの大きさ ") + std::to_string(mask.width) + Tr("×") +
                              std::to_string(mask.height) + Tr(" と違います"));
        const int colours = image.channels >= 3 ? 3 : 1;
        std::vector<double> brightness(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                double sum = 0.0;
                for (int c = 0; c < colours; ++c) sum += image.At(x, y, c);
                brightness[static_cast<std::size_t>(y) * image.width + x] = sum / colours;
            }
        lights.push_back(FindHighlight(brightness, mask, sphere, path));
    }
    return lights;
}

}  // namespace tevra::import
