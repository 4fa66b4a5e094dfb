// The confidence maps as files: the expected error as a 32-bit float TIFF, and as a picture in
// the error pictures' colour scale with its legend in the PNG's text entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "confidence/evidence.h"
#include "imageio/source_geometry.h"

namespace tevra {

// Text entry keys of the picture.
inline constexpr const char* kConfidenceScaleKey = "Tevra:ErrorScaleDegrees";
inline constexpr const char* kConfidenceLegendKey = "Tevra:Legend";

// The file names of one map: BASE-confidence.tif and .png for the estimate,
// BASE-new-confidence.tif and .png for the update.
std::string ConfidenceTiffName(const std::string& base, NormalSet which);
std::string ConfidencePictureName(const std::string& base, NormalSet which);

// The picture's legend: the colour at each scale point, in degrees, and what the figure means.
std::string ConfidenceLegend(double fullScaleDegrees);

// Writes the expected errors (row-major degrees, width × height) into folder under the two names
// above: the TIFF holds the values as floats, the PNG the 8-bit RGB picture of ErrorPictureBits
// at fullScaleDegrees with the scale and the legend as text entries. With a placement, both
// are written at the photograph's size instead (ConfidenceAtSource). Returns the two paths.
// Throws FileError.
std::vector<std::string> WriteConfidenceFiles(
    const std::vector<double>& expected, int width, int height, const std::string& folder,
    const std::string& base, NormalSet which, double fullScaleDegrees,
    const std::optional<imageio::SourceGeometry>& placement = std::nullopt);

}  // namespace tevra
