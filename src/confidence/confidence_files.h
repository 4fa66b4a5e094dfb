// The confidence maps as files: the expected error as a 32-bit float TIFF, and as a picture in
// the error pictures' colour scale with its legend in the PNG's text entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "confidence/evidence.h"
#include "io/codecs/source_geometry.h"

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

// One map of WriteConfidenceFileSet.
struct ConfidenceMapFiles {
    const std::vector<double>* expected = nullptr;
    NormalSet which = NormalSet::Estimated;
};

// One file of a map, in memory.
struct EncodedConfidenceFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// The files of every map as WriteConfidenceFiles writes them, in the order of maps (each map's
// TIFF, then its PNG), encoded on `threads` threads.
std::vector<EncodedConfidenceFile> EncodeConfidenceFileSet(
    const std::vector<ConfidenceMapFiles>& maps, int width, int height, const std::string& folder,
    const std::string& base, double fullScaleDegrees,
    const std::optional<imageio::SourceGeometry>& placement, int threads);

// Puts encoded files in place together (one sync for all of them). The paths of the files in
// place are appended to written, also when a file fails; then FileError is thrown, and no file
// after the failed one is in place.
void WriteEncodedConfidenceFiles(const std::vector<EncodedConfidenceFile>& files,
                                 std::vector<std::string>& written);

// EncodeConfidenceFileSet, then WriteEncodedConfidenceFiles.
void WriteConfidenceFileSet(const std::vector<ConfidenceMapFiles>& maps, int width, int height,
                            const std::string& folder, const std::string& base,
                            double fullScaleDegrees,
                            const std::optional<imageio::SourceGeometry>& placement, int threads,
                            std::vector<std::string>& written);

}  // namespace tevra
