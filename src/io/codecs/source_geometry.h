// Where an imported set's frame came from in the photographs: the placement file written beside
// the set by tevra-import and read back by the export to undo crop, pad and scale.
#pragma once

#include <optional>
#include <string>

namespace tevra::imageio {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Photograph pixel (x, y) inside `source` lands at frame pixel
//   (target.x + (x − source.x) / scale, target.y + (y − source.y) / scale),
// scale = source.width / target.width (1 when nothing was resampled). Frame pixels outside
// `target` are padding.
struct SourceGeometry {
    int sourceWidth = 0;
    int sourceHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    Rect source;  // in photograph pixels: the part that was used
    Rect target;  // in frame pixels: where it went

    bool Resampled() const {
        return source.width != target.width || source.height != target.height;
    }
    double ScaleX() const { return static_cast<double>(source.width) / target.width; }
    double ScaleY() const { return static_cast<double>(source.height) / target.height; }
};

// The placement file's name beside a set: PREFIX.placement.txt.
std::string PlacementFileName(const std::string& prefix);

// The file's text: a comment, then "source W H", "frame W H", "crop X Y W H" (the used part of
// the photograph), "offset X Y" and "size W H" (where it went in the frame) and "scale S".
std::string FormatSourceGeometry(const SourceGeometry& geometry);

// Reads a placement file. Throws FileError when it cannot be read or does not hold a
// consistent placement.
SourceGeometry ReadSourceGeometry(const std::string& path);

// The placement file of the set whose files lie in folder under prefix, when there is one.
std::optional<SourceGeometry> FindSourceGeometry(const std::string& folder,
                                                 const std::string& prefix);

}  // namespace tevra::imageio
