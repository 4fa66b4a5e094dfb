#include "import/photo_input.h"

#include "import/fit_samples.h"
#include "io/codecs/image_read.h"
#include "io/codecs/tiff_codec.h"
#include "io/formats/whole_file.h"

namespace tevra::import {

namespace {

bool IsFloatFile(const std::string& path) { return imageio::IsFloatTiff(ReadWholeFile(path)); }

}  // namespace

Photo ReadPhoto(const std::string& path) {
    Photo photo;
    if (IsFloatFile(path)) {
        photo.isFloat = true;
        photo.floats = imageio::ReadFloatTiff(path);
    } else {
        photo.image = imageio::ReadImage(path);
    }
    return photo;
}

void ReadPhotoSize(const std::string& path, int& width, int& height) {
    if (!IsFloatFile(path)) return imageio::ReadImageSize(path, width, height);
    const imageio::FloatImage image = imageio::ReadFloatTiff(path);
    width = image.width;
    height = image.height;
}

Frame FitPhoto(const Photo& photo, const std::vector<double>& table8,
               const std::vector<double>& table16, const Placement& placement, int frameWidth,
               int frameHeight, int threads) {
    if (!photo.isFloat)
        return FitImage(photo.image, photo.image.bitDepth == 16 ? table16 : table8, placement,
                        frameWidth, frameHeight, threads);
    const imageio::FloatImage& f = photo.floats;
    const std::size_t channels = static_cast<std::size_t>(f.channels);
    const int colours = f.channels >= 3 ? 3 : 1;
    return FitSamples(
        colours,
        [&](int x, int y, int c) {
            return static_cast<double>(
                f.samples[(static_cast<std::size_t>(y) * f.width + x) * channels + c]);
        },
        placement, frameWidth, frameHeight, threads);
}

}  // namespace tevra::import
