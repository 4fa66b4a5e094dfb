#include "commands/surface_command.h"

#include "surface/normal_field.h"
#include "surface/surface_error.h"
#include "workspace/tevra_view.h"

namespace tevra::surface {

SurfaceSummary ExportSurface(const CTevraView& view, const SurfaceOptions& options) {
    const bool refined = view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL_NEW)] != 0;
    if (!refined && view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL)] == 0)
        throw SurfaceError(kMessageNoNormals);
    NormalField field = refined ? FieldFromMaps(view.m_normalNew, view.m_albedoNew)
                                : FieldFromMaps(view.m_normal, view.m_albedo);
    // The refinement blends neighbour means into the background, so its albedo is no longer 0
    // there; the pixels where Compute measured something stay the object.
    if (refined) field.domain = FieldFromMaps(view.m_normal, view.m_albedo).domain;
    if (options.maskFile.empty()) TidyDomain(field.domain, field.width, field.height);
    SurfaceSummary summary = ExportSurface(field, options);
    summary.refined = refined;
    return summary;
}

}  // namespace tevra::surface
