// The surface step of the batch tool: a height map and a mesh from the run's normals.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "workspace/tevra_view.h"

namespace tevra::batch {

class BatchWindow;

struct SurfaceStepOptions {
    bool all = false;        // the three files under their default names in the folder
    std::string heightTiff;  // each of these, when given, writes that file at that path
    std::string heightPreview;
    std::string mesh;
    std::string maskFile;  // the domain from a mask file instead of the albedo
    std::string integrator = "poisson";
    double pixelScale = 1.0;

    bool Wanted() const {
        return all || !heightTiff.empty() || !heightPreview.empty() || !mesh.empty();
    }
};

// Checks before the long commands what can be checked: that the mask file, when given, is
// readable for width × height pixels. Returns false after printing the error.
bool CheckSurfaceStep(const SurfaceStepOptions& options, int width, int height,
                      BatchWindow& window);

// Integrates the refined normals (the estimated ones when Iterate did not run) and writes the
// files that options ask for, default names in folder. Appends the paths written to written
// and reports the figures on out unless quiet. Returns false after printing the error when the
// normals cannot be integrated, a file fails or memory runs out.
bool RunSurfaceStep(const CTevraView& view, const SurfaceStepOptions& options,
                    const std::string& folder, BatchWindow& window, std::ostream& out, bool quiet,
                    std::vector<std::string>& written);

}  // namespace tevra::batch
