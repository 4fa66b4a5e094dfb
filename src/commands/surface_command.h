// The surface (export/surface_export.h) of the workspace's normals.
#pragma once

#include "export/surface_export.h"

namespace tevra {
class CTevraView;
}

namespace tevra::surface {

// The same for the workspace: the refined normals and albedo when Iterate has run
// (MODE_NORMAL_NEW ready), otherwise the estimated ones. The domain is the pixels whose
// estimated albedo is not zero (also for the refined normals: the refinement spreads albedo
// into the background), tidied by TidyDomain, unless options.maskFile is given. Throws
// SurfaceError when no normals exist.
SurfaceSummary ExportSurface(const CTevraView& view, const SurfaceOptions& options);

}  // namespace tevra::surface
