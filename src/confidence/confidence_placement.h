// The confidence maps at the photograph's geometry, for the export beside the other results
// that undo the import's crop, pad and scale.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/codecs/source_geometry.h"
#include "io/codecs/source_mapping.h"

namespace tevra {

// The expected errors (row-major degrees of the set's frame) taken to the photograph as the
// export takes its results: interpolated between frame pixels for the values, the nearest frame
// pixel for the picture, copied exactly without resampling.
// Photograph pixels outside the used crop hold no normal, so they get the error of no trust
// (kMostDegrees), not the 0° of a perfect pixel. Throws FileError naming folder when the
// placement's frame is not width × height.
std::vector<double> ConfidenceAtSource(const std::vector<double>& expected, int width, int height,
                                       const imageio::SourceGeometry& geometry,
                                       imageio::Sampling sampling, const std::string& folder);

// The placement of the set whose files lie in setFolder under base, when it has one (empty
// setFolder: none). Throws FileError when the placement file cannot be read.
std::optional<imageio::SourceGeometry> ConfidencePlacement(const std::string& setFolder,
                                                           const std::string& base);

}  // namespace tevra
