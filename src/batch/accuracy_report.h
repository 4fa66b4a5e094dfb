// Accuracy against known normals: the angular-error figures of the estimated and refined
// normals, and optionally their error pictures.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra {
class CTevraView;
}

namespace tevra::batch {

struct AccuracyOptions {
    std::string groundTruth;     // normal file of the true normals; empty: no evaluation
    std::string mask;            // mask file (one byte per pixel); empty: non-background pixels
    bool errorPictures = false;  // write BASE-error.bmp and BASE-errornew.bmp into the folder
    double errorScaleDegrees = 30.0;  // the error shown in full red
    std::string outputFolder;
};

// The reference files of an evaluation, read before the run: a file the run writes may be one
// of them, and a bad one must cost no computing.
struct AccuracyReferences {
    bool wanted = false;  // a ground truth was given
    Vec3Map truth;
    std::vector<std::uint8_t> mask;  // empty: the pixels whose true normal is not zero
    std::size_t notUnit = 0;         // evaluated true normals that are not of unit length
};

// Reads the ground truth and the mask of options for width × height pixels. Throws FileError
// when one cannot be read, is not of the exact size, or leaves no pixel to evaluate.
AccuracyReferences ReadAccuracyReferences(const AccuracyOptions& options, int width, int height);

// Prints mean, median and 90th percentile of the angular error for every normal map that this
// run made, and writes the error pictures when asked; appends their paths to written. Returns
// false when a map had no pixel that could be measured. Throws FileError when a picture cannot
// be written.
bool ReportAccuracy(const CTevraView& view, const AccuracyOptions& options,
                    const AccuracyReferences& references, std::ostream& out,
                    std::vector<std::string>& written);

// The same, reading the reference files first. Returns the written pictures' paths. Throws
// FileError when a reference file cannot be read or a picture cannot be written.
std::vector<std::string> ReportAccuracy(const CTevraView& view, const AccuracyOptions& options,
                                        std::ostream& out);

}  // namespace tevra::batch
