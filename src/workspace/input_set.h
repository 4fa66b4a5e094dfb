// The loaded pairs as the kernels read them: plain views of the photographs and their lights,
// so that Compute, Iterate and the display picture need no workspace.
#pragma once

#include <span>

#include "basics/pixel_map.h"

namespace tevra {

// The images' pixels and the lights must stay in place while a kernel reads them.
struct InputSet {
    int width = 0;  // every image and map is width × height
    int height = 0;
    int pairs = 0;                      // pairs in use; a kernel refuses more than its slots
    std::span<const Vec3> lights;       // [slot]: the light directions
    std::span<const PixelMap8> images;  // [slot]: the photographs, red, green, blue
};

}  // namespace tevra
