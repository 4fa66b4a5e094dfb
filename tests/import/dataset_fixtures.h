// Small generated data sets in published layouts: a DiLiGenT-style folder (16-bit PNGs, text
// files, a MATLAB ground truth written with libmatio, a mask) and a list layout of TGA files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basics/pixel_map.h"
#include "support/temp_dir.h"

namespace tevra::testing {

// A matte white sphere on black, lit by known lights (the program's axes: y down).
struct SphereSet {
    int width = 90;
    int height = 70;
    double centreX = 60.0;
    double centreY = 30.0;
    double radius = 12.0;
    std::vector<Vec3> lights;       // unit, y down
    std::vector<Vec3> intensities;  // red, green, blue per light

    SphereSet();
    bool Inside(int x, int y) const;
    Vec3 Normal(int x, int y) const;  // y down; (0, 0, 0) outside
    // Linear value 0..1 of channel c at (x, y) under light i, intensity included.
    double Value(std::size_t i, int x, int y, int c) const;
};

// What to write into a DiLiGenT-style folder; the defaults make a good one.
struct DiligentOptions {
    int namedImages = -1;        // lines of filenames.txt; -1: one per light
    bool writeAllImages = true;  // false: the last image is missing
    std::string matVariable = "Normal_gt";
    int matWidth = -1;           // -1: the images' width
    int matDepth = 3;            // the third dimension of the .mat array
    int maskWidth = -1;          // -1: the images' width
    bool zeroIntensity = false;  // the second intensity line holds a 0
};

// Writes the folder (filenames.txt, NNN.png, light_directions.txt with y up,
// light_intensities.txt "r g b", mask.png, Normal_gt.mat) and returns its path.
std::string WriteDiligentFolder(const TempDir& dir, const std::string& name, const SphereSet& set,
                                const DiligentOptions& options = {});

// Writes a list layout under dir: NAME/obj.txt (count, then paths relative to dir, then the mask
// line), NAME/lights.txt (count, then "x y z" y up) and NAME/obj/obj.N.tga, obj.mask.tga (8-bit
// values round(255 × value), rows stored bottom-up). Returns the list file's path.
std::string WriteListLayout(const TempDir& dir, const std::string& name, const SphereSet& set);

// An uncompressed TGA (grey or BGR), rows bottom-up as most TGA files store them.
void WriteTga(const std::string& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& rgb);

// A MATLAB v5 file holding one double array of dims h × w × depth (column-major) named variable.
void WriteMat(const std::string& path, const std::string& variable, int width, int height,
              int depth, const std::vector<double>& columnMajor);

}  // namespace tevra::testing
