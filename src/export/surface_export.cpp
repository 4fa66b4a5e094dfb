#include "export/surface_export.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "io/codecs/image_write.h"
#include "io/formats/mask_file.h"
#include "surface/mesh.h"
#include "surface/surface_error.h"

namespace tevra::surface {

namespace {

void HeightRange(const HeightMap& map, double& lowest, double& highest) {
    lowest = std::numeric_limits<double>::infinity();
    highest = -lowest;
    for (std::size_t i = 0; i < map.heights.size(); ++i)
        if (map.domain[i]) {
            lowest = std::min(lowest, map.heights[i]);
            highest = std::max(highest, map.heights[i]);
        }
}

}  // namespace

std::vector<std::uint16_t> HeightPreview(const HeightMap& map) {
    double lowest, highest;
    HeightRange(map, lowest, highest);
    const double span = highest - lowest;
    std::vector<std::uint16_t> samples(map.heights.size(), 0);
    for (std::size_t i = 0; i < map.heights.size(); ++i) {
        if (!map.domain[i]) continue;
        double code = 32768.0;
        if (span > 0.0) code = 1.0 + std::round((map.heights[i] - lowest) / span * 65534.0);
        // The heights are finite, but a limit keeps any value a valid code.
        samples[i] = static_cast<std::uint16_t>(std::clamp(code, 1.0, 65535.0));
    }
    return samples;
}

std::vector<float> HeightSamples(const HeightMap& map) {
    std::vector<float> samples(map.heights.size(), std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < map.heights.size(); ++i)
        if (map.domain[i]) samples[i] = static_cast<float>(map.heights[i]);
    return samples;
}

SurfaceSummary ExportSurface(const NormalField& input, const SurfaceOptions& options) {
    // Check the scale before the work, so that a bad option fails at once.
    if (!options.mesh.empty() &&
        !(options.pixelScale > 0.0 && options.pixelScale <= kMaxPixelScale))
        throw SurfaceError(kMessageBadPixelScale);
    NormalField field = input;
    if (!options.maskFile.empty())
        field.domain = ReadMaskDomain(options.maskFile, field.width, field.height);
    const HeightMap map = IntegrateNormals(field, options.integrator);

    SurfaceSummary summary;
    summary.domainPixels =
        static_cast<std::size_t>(std::count(map.domain.begin(), map.domain.end(), std::uint8_t{1}));
    summary.limitedPixels = map.limitedPixels;
    summary.flatPixels = map.flatPixels;
    HeightRange(map, summary.lowest, summary.highest);
    if (!options.heightTiff.empty()) {
        imageio::WriteFloatTiff(
            options.heightTiff, map.width, map.height, 1, HeightSamples(map),
            "Tevra height map: pixels toward the viewer; NaN outside the object");
        summary.written.push_back(options.heightTiff);
    }
    if (!options.heightPreview.empty()) {
        imageio::WritePng16(options.heightPreview, map.width, map.height, 1, HeightPreview(map),
                            {{"Description", "Tevra height map preview: brighter is nearer"}});
        summary.written.push_back(options.heightPreview);
    }
    if (!options.mesh.empty()) {
        const Mesh mesh = BuildMesh(map, field.albedo, options.pixelScale);
        WritePlyMesh(options.mesh, mesh);
        summary.vertices = mesh.positions.size();
        summary.triangles = mesh.triangles.size();
        summary.written.push_back(options.mesh);
    }
    return summary;
}

void SetDefaultSurfacePaths(const std::string& folder, const std::string& baseName, bool refined,
                            SurfaceOptions& options) {
    const std::string stem =
        (std::filesystem::path(folder) / (baseName + (refined ? "-new" : ""))).string();
    options.heightTiff = stem + "-height.tif";
    options.heightPreview = stem + "-height.png";
    options.mesh = stem + "-mesh.ply";
}

}  // namespace tevra::surface
