// A DiLiGenT-style data set folder (16-bit PNG images, light_directions.txt with y up,
// light_intensities.txt) put into a workspace with K well-spread lights, for measuring before
// the import tool selects lights by itself.
#pragma once

#include <string>
#include <vector>

#include "workspace/tevra_view.h"

namespace tevra::bench {

// Indices of k well-spread lights: first the one nearest the viewing direction (largest z over
// length), then again and again the one whose smallest angle to those chosen is largest. Ties
// go to the lower index.
std::vector<int> SelectSpreadLights(const std::vector<Vec3>& lights, int k);

// Where the source pixels land and how they become bytes.
struct DiligentPlacement {
    int rowOffset = -16;  // source row r lands on row r + rowOffset
    int columnOffset = 14;
    double topShare = 0.001;  // the brightest share of the values inside the mask reaches 255
};

// Loads the chosen lights of the folder into slots 0..k−1 of view (y turned down, each channel
// divided by its light's intensity, one scale for the whole set computed inside mask, a
// row-major mask of the view's size, rounded to the nearest byte) and marks the shading ready.
// Returns the chosen source indices (0-based); throws std::runtime_error when a file fails.
std::vector<int> LoadDiligentSelection(CTevraView& view, const std::string& folder, int k,
                                       const std::vector<std::uint8_t>& mask,
                                       const DiligentPlacement& placement = {});

}  // namespace tevra::bench
