// The geometric fit of a photograph into the program's fixed frame: an optional crop, then a
// scale that keeps the aspect ratio, centred on black.
#pragma once

#include <optional>
#include <vector>

#include "io/codecs/image.h"

namespace tevra::import {

struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the used part of the photograph goes in the frame.
struct Placement {
    Region source;  // in photograph pixels: the crop, or the whole photograph
    Region target;  // in frame pixels: the largest centred rectangle of the source's aspect
};

// Places a width × height photograph (or its crop) in a frameWidth × frameHeight frame. Throws
// ImportError when the crop does not lie inside the photograph.
Placement PlaceInFrame(int width, int height, const std::optional<Region>& crop, int frameWidth,
                       int frameHeight);

// Resampling weights along one axis from sourceLength to targetLength samples: exact area
// averaging when shrinking, linear interpolation between pixel centres when enlarging, the
// identity when the lengths are equal. Output i takes weights[offset[i] .. offset[i+1]) for
// source samples first[i], first[i] + 1, ...; each output's weights sum to 1.
struct AxisWeights {
    std::vector<int> first;
    std::vector<std::size_t> offset;
    std::vector<double> weights;
};
AxisWeights ResampleWeights(int sourceLength, int targetLength);

// A frame of linear colour values, rows from the top, red green blue interleaved.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<double> rgb;
};

// Converts the photograph's samples with table (one linear value per sample value), resamples
// the placement's source region into its target region and leaves the rest of the frame black.
// Grey is replicated to three channels; alpha is dropped. The result does not depend on threads.
Frame FitImage(const imageio::Image& image, const std::vector<double>& table,
               const Placement& placement, int frameWidth, int frameHeight, int threads);

}  // namespace tevra::import
