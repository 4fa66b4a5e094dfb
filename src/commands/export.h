// Results for other tools: normal maps, albedo and pictures as lossless PNG, float TIFF and
// OpenEXR files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/codecs/source_geometry.h"
#include "workspace/tevra_view.h"

namespace tevra::exporting {

// The y direction of exported normals. The program's own normals have y pointing down the
// picture (as DirectX-style tools expect); OpenGL-style tools (Blender, Unity) want y up.
enum class NormalYAxis { Down, Up };

struct ExportOptions {
    NormalYAxis normalY = NormalYAxis::Down;
    bool pictures = true;  // also the display pictures and renderings as 8-bit PNG
    // The object, one byte per pixel of the set, rows from the top, non-zero inside; empty: the
    // pixels whose estimated albedo is not zero. It becomes the normal PNG's alpha.
    std::vector<std::uint8_t> mask;
    // When given, every file is written at the photograph's size with the import's crop, pad
    // and scale undone (maps interpolated, pictures and the mask nearest).
    std::optional<imageio::SourceGeometry> geometry;
};

// Writes into the existing folder, for the estimated results (when Compute has run) and the
// refined results (when Iterate has run), BASE = m_baseName, refined files with "-new":
//   BASE[-new]-normal.png   16-bit RGBA, (n + 1) / 2 × 65535 per component, convention in text,
//                           alpha 65535 inside the object (options.mask) and 0 outside
//   BASE[-new]-normal.tif   32-bit float RGB, the normal's components as floats
//   BASE[-new]-normal.exr   OpenEXR float RGBA, the components and 1 inside the object, 0
//                           outside; the PNG's text entries as string attributes
//   BASE[-new]-albedo.png   16-bit RGB, albedo / 255 × 65535 (limited), linear: gAMA 1.0
//   BASE[-new]-albedo.tif   32-bit float RGB, the albedo as floats (0..255 scale)
//   BASE[-new]-albedo.exr   OpenEXR float RGB, albedo / 255 (linear reflectance), the PNG's
//                           text entries as string attributes
// and with options.pictures the colour pictures of the Save series whose result is ready, as
// PNG under Save's names (BASE-albedo-color.png ... BASE-needlenew-color.png, one rendering per
// pair BASE-render-00.png ...), each built by the display composition. The display state (mode,
// colour, current pair) is given back as Save gives it back (DisplayStateKeeper), also when a
// write fails: its picture is rebuilt and the view invalidated. Returns the paths written, in
// order. Throws FileError, also when options.geometry's frame is not the workspace's size.
std::vector<std::string> ExportResults(CTevraView& view, const std::string& folder,
                                       const ExportOptions& options);

// The 16-bit code of a normal component: (n + 1) / 2 × 65535 rounded, limited to the range;
// NaN gives the code of 0.
std::uint16_t EncodeNormalComponent(double n);

// The 16-bit code of an albedo value on the 0..255 scale: a / 255 × 65535 rounded, limited;
// NaN gives 0.
std::uint16_t EncodeAlbedo(double a);

}  // namespace tevra::exporting
