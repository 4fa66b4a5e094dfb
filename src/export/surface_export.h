// The surface of a normal field written for other tools: the height map as a float TIFF and a
// 16-bit PNG preview, and the coloured mesh as a binary PLY file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/height_map.h"
#include "surface/normal_field.h"

namespace tevra::surface {

struct SurfaceOptions {
    Integrator integrator = Integrator::Poisson;
    double pixelScale = 1.0;  // mesh units per pixel
    std::string maskFile;     // the domain from this file instead of the albedo, when given
    // Files to write; an empty path is not written.
    std::string heightTiff;
    std::string heightPreview;
    std::string mesh;
};

struct SurfaceSummary {
    bool refined = false;  // made from the refined normals (else the estimated ones)
    std::size_t domainPixels = 0;
    std::size_t limitedPixels = 0;
    std::size_t flatPixels = 0;
    double lowest = 0.0, highest = 0.0;  // heights over the domain, in pixels
    std::size_t vertices = 0, triangles = 0;
    std::vector<std::string> written;  // paths, in the order written
};

// The 16-bit preview of a height map: the domain's lowest height 1, its highest 65535,
// linearly between (32768 when the domain is flat); 0 outside the domain.
std::vector<std::uint16_t> HeightPreview(const HeightMap& map);

// The float samples of the height TIFF: the height in pixels, NaN outside the domain.
std::vector<float> HeightSamples(const HeightMap& map);

// Integrates the field and writes the files that options name. Throws SurfaceError for an
// unusable field or option, FileError when a file cannot be read or written.
SurfaceSummary ExportSurface(const NormalField& field, const SurfaceOptions& options);

// The default file names in folder for the base name: BASE-height.tif, BASE-height.png and
// BASE-mesh.ply, with "-new" after BASE for refined normals, as the exported normal maps.
void SetDefaultSurfacePaths(const std::string& folder, const std::string& baseName, bool refined,
                            SurfaceOptions& options);

}  // namespace tevra::surface
