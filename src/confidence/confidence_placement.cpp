#include "confidence/confidence_placement.h"

#include "basics/translation.h"
#include "confidence/confidence_model.h"
#include "io/formats/file_error.h"

namespace tevra {

std::vector<double> ConfidenceAtSource(const std::vector<double>& expected, int width, int height,
                                       const imageio::SourceGeometry& geometry,
                                       imageio::Sampling sampling, const std::string& folder) {
    if (geometry.frameWidth != width || geometry.frameHeight != height)
        throw FileError(folder, Tr("配置ファイルの大きさ（") + std::to_string(geometry.frameWidth) +
                                    Tr("×") + std::to_string(geometry.frameHeight) +
                                    Tr("）が結果の大きさと違います"));
    std::vector<double> placed = imageio::FrameToSource(expected, 1, geometry, sampling);
    const imageio::Rect& used = geometry.source;
    for (int y = 0; y < geometry.sourceHeight; ++y)
        for (int x = 0; x < geometry.sourceWidth; ++x)
            if (x < used.x || y < used.y || x >= used.x + used.width || y >= used.y + used.height)
                placed[static_cast<std::size_t>(y) * geometry.sourceWidth + x] = kMostDegrees;
    return placed;
}

std::optional<imageio::SourceGeometry> ConfidencePlacement(const std::string& setFolder,
                                                           const std::string& base) {
    if (setFolder.empty()) return std::nullopt;
    return imageio::FindSourceGeometry(setFolder, base);
}

}  // namespace tevra
