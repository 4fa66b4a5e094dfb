// Light directions from photographs of a mirror sphere: each light shows as one highlight, and
// the sphere's normal there reflects the viewing direction onto the light.
#pragma once

#include <string>
#include <vector>

#include "basics/pixel_map.h"
#include "import/reference_input.h"

namespace tevra::import {

struct SphereOutline {
    double centreX = 0.0;  // in pixels, pixel centres at integers
    double centreY = 0.0;
    double radius = 0.0;
};

// The sphere from its mask: centre the centroid of the inside pixels, radius √(area / π).
// Throws ImportError naming the mask when it is empty.
SphereOutline FindSphere(const MaskPicture& mask, const std::string& name);

struct Highlight {
    double x = 0.0;  // weighted centroid, pixels, pixel centres at integers
    double y = 0.0;
    Vec3 light;  // unit direction toward the light: x right, y down, z toward the camera
};

// One highlight in a grey picture of the sphere (brightness per pixel, rows from the top, the
// mask's size): the centroid of the pixels inside the mask at or above 90 % of the brightest
// one, weighted by brightness. With the sphere normal n there and v = (0, 0, 1) toward the
// camera (orthographic view), the light is L = 2 (n · v) n − v. Throws ImportError naming the
// picture when no pixel inside the mask is lit.
Highlight FindHighlight(const std::vector<double>& brightness, const MaskPicture& mask,
                        const SphereOutline& sphere, const std::string& name);

// Reads each photograph (any format the readers know; brightness the mean of its colour
// channels), finds its highlight and returns the light directions in order. Throws FileError,
// or ImportError for a picture whose size differs from the mask's.
std::vector<Highlight> CalibrateFromSphere(const std::vector<std::string>& images,
                                           const std::string& maskPath);

}  // namespace tevra::import
