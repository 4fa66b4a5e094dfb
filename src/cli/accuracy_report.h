// Accuracy against known normals: the angular-error figures of the estimated and refined
// normals, and optionally their error pictures.
#pragma once

#include <ostream>
#include <string>
#include <vector>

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

// Prints mean, median and 90th percentile of the angular error for every normal map that this
// run made, and writes the error pictures when asked. Returns the written pictures' paths.
// Throws FileError when a reference file cannot be read or a picture cannot be written.
std::vector<std::string> ReportAccuracy(const CTevraView& view, const AccuracyOptions& options,
                                        std::ostream& out);

}  // namespace tevra::batch
