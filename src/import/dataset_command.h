// The data-set choices of an import: a data set's folder, the light selection, the mask and
// the truth, the frame size, and the mirror-sphere light calibration.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "import/import_set.h"

namespace tevra::import {

struct DatasetOptions {
    std::string dataset;       // a data-set folder or list file; empty: images on the line
    int select = 0;            // 0: every image
    std::string mask;          // --mask
    std::string groundTruth;   // --ground-truth
    std::string groundTruthY;  // "up", "down" or empty (the data set's own, else down)
    std::string size = "640x480";
    std::vector<std::string> sphereImages;  // --calibrate-sphere
    std::string sphereMask;
    std::string sphereLights;  // --out-lights
};

// Fills the request from the data set (images, lights folded from y up, intensities, mask,
// truth) where the command line gave none of its own (the lights of --lights win), then the
// frame size, mask and truth options, and finally keeps only the --select lights (printing the
// chosen files unless quiet, and warning on err of a chosen light that does not face the
// camera). Throws ImportError or FileError.
void ApplyDatasetOptions(const DatasetOptions& options, bool lightsGiven, ImportRequest& request,
                         std::ostream& out, std::ostream& err, bool quiet);

// --calibrate-sphere: writes the light directions found on the mirror sphere to --out-lights
// (one "x y z" line per image, the program's axes; its folder is made when missing), prints them
// and warns on err of a light from behind the sphere (z ≤ 0: a highlight at the rim, or a mask
// that is not the sphere's). Refuses an --out-lights that is one of the inputs. Throws
// ImportError or FileError.
void RunSphereCalibration(const DatasetOptions& options, std::ostream& out, std::ostream& err,
                          bool quiet);

}  // namespace tevra::import
