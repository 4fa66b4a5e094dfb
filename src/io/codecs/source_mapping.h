// Pictures of a set's frame taken back to the photograph's own geometry (crop, pad and scale of
// the import undone), for exports that line up with the original photographs.
#pragma once

#include <cstdint>
#include <vector>

#include "io/codecs/source_geometry.h"

namespace tevra::imageio {

enum class Sampling {
    Nearest,  // the frame pixel under the photograph pixel's centre (masks, display pictures)
    Linear,   // interpolated between frame pixel centres inside the placed area (maps)
};

// frame: frameWidth × frameHeight pixels of `channels` values, rows from the top. Returns
// sourceWidth × sourceHeight pixels of the same layout; photograph pixels outside the used crop
// are 0. Without resampling every value is copied exactly.
std::vector<double> FrameToSource(const std::vector<double>& frame, int channels,
                                  const SourceGeometry& geometry, Sampling sampling);

}  // namespace tevra::imageio
