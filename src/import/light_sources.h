// The ways users give light directions, and how intensities and axis conventions are folded in.
#pragma once

#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra::import {

// One image named in a light-position (".lp") file with its direction.
struct LpEntry {
    std::string imagePath;  // resolved beside the .lp file unless absolute
    Vec3 light;
};

// Reads a text file of one "x y z" line per image (blanks or commas between the numbers;
// empty lines and lines starting with # are skipped), optionally after a first line holding the
// count alone. Throws FileError when the file cannot be read, ImportError naming the line when a
// line does not hold three numbers, or when the count differs from the lines.
std::vector<Vec3> ReadLightList(const std::string& path);

// Reads a ".lp" file: the first line holds the count, then one "filename x y z" line per image.
// File names are resolved in the folder of the .lp file. Throws FileError, or ImportError when
// the count does not match the lines or a line is malformed. Does not check that images exist.
std::vector<LpEntry> ReadLpFile(const std::string& path);

// Reads one light file holding the first three numbers x, y, z (on one line or on three, as the
// program's own light files). Throws FileError, or ImportError with fewer than three numbers.
Vec3 ReadSingleLightFile(const std::string& path);

// Light intensities, one line per image: one number (the same for every channel) or three
// ("r g b", as some data sets give), the same count on every line.
struct IntensityTable {
    std::vector<Vec3> values;  // red, green, blue; equal for one-column files
    bool perChannel = false;   // the file had three columns
};

// Reads an intensity file (empty lines and lines starting with # are skipped). Throws FileError,
// or ImportError naming the line for a value that is not a positive finite number or a line
// with another count of numbers.
IntensityTable ReadIntensityTable(const std::string& path);

// Reads one positive number per image, one a line, as ReadIntensityTable; three columns are
// refused.
std::vector<double> ReadIntensities(const std::string& path);

// How the given directions become the program's light vectors.
struct LightFolding {
    bool normalize = false;           // scale each direction to unit length first
    bool flipY = false;               // negate y: data sets with y up to the program's y down
    std::vector<double> intensities;  // empty, or one factor per light multiplied in
};

// Applies the folding in the order normalize, flip, intensity. Throws ImportError when the
// intensity count differs from the light count or normalize meets a zero vector.
std::vector<Vec3> FoldLights(std::vector<Vec3> lights, const LightFolding& folding);

}  // namespace tevra::import
