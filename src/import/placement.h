// Where the photographs go in the set's frame without losing pixels: crop and pad around the
// object when it fits, scale down (area average) only when it does not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/fit.h"
#include "io/codecs/source_geometry.h"

namespace tevra::import {

// The frame of the set: a fixed W × H, or the photograph's own size after the crop.
struct FrameSize {
    bool native = false;
    int width = 640;
    int height = 480;
};

// Reads "native" or "WxH" (both positive, at most 100000); false for anything else.
bool ParseFrameSize(const std::string& text, FrameSize& size);

// Reads integers joined by separator ("640x480", "10,20,300,200"), each digits with an optional
// "-"; false for anything else, and for a number past the int range (which sscanf would wrap
// into a small one: "4294967936" into 640).
bool ParseIntegers(const std::string& text, char separator, std::vector<int>& values);

// The placement and the frame it was made for.
struct FramePlacement {
    Placement placement;
    int frameWidth = 0;
    int frameHeight = 0;
    bool Resampled() const {
        return placement.source.width != placement.target.width ||
               placement.source.height != placement.target.height;
    }
};

// Places a width × height photograph: the crop (or the whole picture) is the region; the object
// is the part that must survive (the mask's bounding box; the region when there is none). Along
// each axis a region that fits the frame is centred on black, and a longer one is cut to the
// frame, as near its middle as the object allows. When the object itself does not fit, the
// smallest window of the frame's aspect around it (inside the region) is scaled down to fit.
// With a native size the frame is the region. Throws ImportError for a crop outside the picture.
FramePlacement PlaceWithoutLoss(int width, int height, const std::optional<Region>& crop,
                                const std::optional<Region>& object, const FrameSize& size);

// The bounding box of the non-zero pixels of a width × height mask; nullopt when it is empty.
std::optional<Region> BoundingBox(const std::vector<std::uint8_t>& mask, int width, int height);

// The placement as written beside the set.
imageio::SourceGeometry ToSourceGeometry(const FramePlacement& placed, int sourceWidth,
                                         int sourceHeight);

}  // namespace tevra::import
