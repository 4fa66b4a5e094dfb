/*
 * Presents the workspace to the confidence functions, which work on Measurements and normal maps
 * and not on a CTevraView. MeasurementsOf wraps the loaded pairs with a callback that reads one
 * pixel at a time, and the other functions pass it on together with m_normal and m_normalNew.
 */
#include "commands/workspace_evidence.h"

#include <algorithm>

#include "workspace/tevra_view.h"

namespace tevra {

Measurements MeasurementsOf(const CTevraView& view) {
    // Limited by both lists, so that the callback and the span below stay within them even if
    // m_pairCount is larger; a negative count becomes 0.
    const int n =
        std::clamp(view.m_pairCount, 0,
                   static_cast<int>(std::min(view.m_images.size(), view.m_lights.size())));
    Measurements m;
    m.width = view.m_width;
    m.height = view.m_height;
    // The span and the callback refer to the workspace and copy nothing from it. The view must
    // outlive the Measurements, and its lights must not be reallocated meanwhile.
    m.lights = std::span<const Vec3>(view.m_lights.data(), static_cast<std::size_t>(n));
    // Fills the first n elements of both spans, which the caller must have made at least that
    // long.
    m.read = [&view, n](int x, int y, std::span<double> grey, std::span<Reading> readings) {
        for (int i = 0; i < n; ++i) {
            const PixelTriple& p = view.m_images[static_cast<std::size_t>(i)][x][y];
            grey[static_cast<std::size_t>(i)] = static_cast<double>(p[0]) + p[1] + p[2];
            const int brightest = std::max({p[0], p[1], p[2]});
            // One full channel is enough to saturate a reading: (255, 0, 0) is Saturated although
            // its grey level is 255 out of a possible 765.
            readings[static_cast<std::size_t>(i)] = brightest >= 255        ? Reading::Saturated
                                                    : brightest < kLitLevel ? Reading::Dark
                                                                            : Reading::Lit;
        }
    };
    return m;
}

EvidenceMaps GatherEvidenceMaps(const CTevraView& view, bool estimated, bool updated, int threads) {
    return GatherEvidenceMaps(MeasurementsOf(view), view.m_normal, view.m_normalNew, estimated,
                              updated, threads);
}

// Requests the chosen map alone, then copies its block into a vector, as the block belongs to the
// local maps.
std::vector<PixelEvidence> GatherEvidence(const CTevraView& view, NormalSet which, int threads) {
    const EvidenceMaps maps = GatherEvidenceMaps(view, which == NormalSet::Estimated,
                                                 which == NormalSet::Updated, threads);
    const EvidenceBlock& block = which == NormalSet::Estimated ? maps.estimated : maps.updated;
    return {block.data(), block.data() + block.size()};
}

ExpectedErrorMaps ComputeExpectedErrorMaps(const CTevraView& view, bool estimated, bool updated,
                                           const std::vector<std::uint8_t>& inside, int threads,
                                           bool summarise) {
    return ComputeExpectedErrorMaps(MeasurementsOf(view), view.m_normal, view.m_normalNew,
                                    estimated, updated, inside, threads, summarise);
}

std::vector<double> ExpectedErrorMap(const CTevraView& view, NormalSet which, int threads) {
    ExpectedErrorMaps maps = ComputeExpectedErrorMaps(view, which == NormalSet::Estimated,
                                                      which == NormalSet::Updated, {}, threads);
    // The moves are needed: a conditional expression over members is not moved from implicitly on
    // return, so the whole map would be copied.
    return which == NormalSet::Estimated ? std::move(maps.estimated) : std::move(maps.updated);
}

}  // namespace tevra
