// The inputs of the batch tool that only the robust method and least squares take: a folder
// holding a full-precision set (files/float_set.h), or a data set's own files read through the
// import library (a DiLiGenT-style folder, a list file with its TGA pictures and lights, a .lp
// file, or pictures with --lights), all kept in memory at full precision.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "import/import_set.h"
#include "io/formats/float_set.h"
#include "robust/wide_estimate.h"

namespace tevra::batch {

struct WideSource {
    enum class Kind { FloatSet, Photographs };
    Kind kind = Kind::FloatSet;
    FloatSetFiles files;            // Kind::FloatSet
    import::ImportRequest request;  // Kind::Photographs: the pictures at their own size
    std::string what;               // for the report: the set's folder or list file
    std::string base;               // the proposed names' start
    std::string setFolder;          // the folder of a placement file, or empty
    int width = 0;
    int height = 0;
    int Count() const;
};

// The wide input the arguments name, or nullopt when they are an 8-bit selection: one folder
// holding a full-precision set or a data set (filenames.txt), one list (.txt) or .lp file, or
// pictures of the photograph formats with a lights file; the data set's report goes to out (unless
// quiet) and its warnings to err. Throws FileError or ImportError for a data set that cannot be
// read.
std::optional<WideSource> FindWideSource(const std::vector<std::string>& files,
                                         const std::string& lightsFile, std::ostream& out,
                                         std::ostream& err, bool quiet);

// Whether some of the files are photographs (PNG, JPEG, TIFF, TGA, PNM by their names), which
// only a wide run takes, with a lights file.
bool NamesPhotographs(const std::vector<std::string>& files);

// What a wide set holds once loaded: every measurement in grey levels (255 the set's white:
// the brightest 0.1 % of the object's values), the mask (1 inside; empty: none) and the truth.
struct WideSet {
    robust::WideSamples samples;
    std::vector<std::uint8_t> mask;
    std::vector<Vec3> truth;
    double factor = 1.0;  // grey level = value as stored × factor
};

// Bytes of the measurements: 12 a pixel and light.
inline constexpr std::uint64_t kWideBytesPerMeasurement = 12;
std::uint64_t WideSetBytes(const WideSource& source);

// Reads the set (a picture at a time, straight into the pixel-by-pixel order). Throws FileError,
// ImportError, std::bad_alloc.
WideSet LoadWideSet(const WideSource& source, int threads);

}  // namespace tevra::batch
