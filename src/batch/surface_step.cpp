/*
 * Carries out the surface part of a batch run: a check of the mask file that can be made early,
 * and the export itself once the normals exist. RunSurfaceStep translates the step's options into
 * SurfaceOptions, hands them to ExportSurface and reports the summary it returns. The exceptions
 * caught here become a printed error and a false result, so the caller has one way to learn of a
 * failure.
 */
#include "batch/surface_step.h"

#include <new>
#include <ostream>

#include "basics/translation.h"
#include "batch/batch_window.h"
#include "commands/surface_command.h"
#include "export/surface_export.h"
#include "io/formats/file_error.h"
#include "io/formats/mask_file.h"
#include "surface/surface_error.h"

namespace tevra::batch {

bool CheckSurfaceStep(const SurfaceStepOptions& options, int width, int height,
                      BatchWindow& window) {
    // Without a surface output or a mask file there is nothing to check, which counts as success.
    if (!options.Wanted() || options.maskFile.empty()) return true;
    try {
        // The mask itself is dropped; what matters is whether reading it at this size throws.
        ReadMaskDomain(options.maskFile, width, height);
        return true;
    } catch (const FileError& error) {
        window.PrintError(error.what());
    }
    return false;
}

bool RunSurfaceStep(const CTevraView& view, const SurfaceStepOptions& options,
                    const std::string& folder, BatchWindow& window, std::ostream& out, bool quiet,
                    std::vector<std::string>& written) {
    using namespace tevra::surface;
    SurfaceOptions surface;
    // An unknown name stops the step before anything is integrated or written.
    if (!ParseIntegrator(options.integrator, surface.integrator)) {
        window.PrintError(Tr("積分の方法「") + options.integrator +
                          Tr("」はありません（fc か poisson）"));
        return false;
    }
    surface.pixelScale = options.pixelScale;
    surface.maskFile = options.maskFile;
    // Decides the default names, which differ for refined and estimated normals.
    const bool refined = view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL_NEW)] != 0;
    // Defaults come first so that single paths can replace them: with all set and a mesh path
    // given, the two height files keep their default names. The other way round, the defaults
    // could overwrite the user's paths.
    if (options.all) SetDefaultSurfacePaths(folder, view.m_baseName, refined, surface);
    if (!options.heightTiff.empty()) surface.heightTiff = options.heightTiff;
    if (!options.heightPreview.empty()) surface.heightPreview = options.heightPreview;
    if (!options.mesh.empty()) surface.mesh = options.mesh;
    try {
        const SurfaceSummary summary = ExportSurface(view, surface);
        // Reached only when the export did not throw, so after a failed one the list is left as it
        // was.
        written.insert(written.end(), summary.written.begin(), summary.written.end());
        if (!quiet) {
            out << Tr("高さマップ: ") << (summary.refined ? Tr("更新された") : Tr("推定された"))
                << Tr("法線から ") << IntegratorName(surface.integrator) << Tr(" で ")
                << summary.domainPixels << Tr(" 画素、高さ ") << summary.lowest << Tr(" … ")
                << summary.highest << Tr(" 画素");
            // The counts of limited and unusable pixels appear only when there are some.
            if (summary.limitedPixels > 0)
                out << Tr("、傾きを制限した画素 ") << summary.limitedPixels;
            if (summary.flatPixels > 0) out << Tr("、使えない法線 ") << summary.flatPixels;
            if (!surface.mesh.empty())
                out << Tr("、メッシュ ") << summary.vertices << Tr(" 頂点 ") << summary.triangles
                    << Tr(" 三角形");
            out << '\n';
        }
        return true;
    } catch (const SurfaceError& error) {
        window.PrintError(error.what());
    } catch (const FileError& error) {
        window.PrintError(error.what());
    } catch (const std::bad_alloc&) {
        window.PrintError(Tr(kMessageNoMemory));
    }
    return false;
}

}  // namespace tevra::batch
