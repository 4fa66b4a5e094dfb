// Public photometric-stereo data sets in their published layouts, recognised by their files.
#pragma once

#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra::import {

struct DatasetLayout {
    std::string kind;                 // a word for the report: "DiLiGenT" or "list"
    std::vector<std::string> images;  // in light order
    std::vector<Vec3> lights;         // as published: x right, y up, z toward the camera
    std::vector<Vec3> intensities;    // empty, or red, green, blue per image
    std::string mask;                 // empty when the set has none
    std::string groundTruth;          // empty when the set has none; y up
    std::string groundTruthVariable;  // the variable of a .mat ground truth
    // Where a layout that can hold true normals holds none: the names that were looked for.
    std::string missingTruth;
    std::vector<std::string> readFiles;  // the lists and tables read, besides the pictures
};

// Reads a data set from
//   a folder with filenames.txt (one image name a line), light_directions.txt ("x y z", y up),
//   optionally light_intensities.txt ("r g b" or one number a line), mask.png and
//   Normal_gt.mat (variable Normal_gt) or Normal_gt.npy, their names in any case;
//   a list file OBJ.txt (a count, then image paths relative to the folder above the list's
//   folder) with lights.txt beside it (a count, then "x y z", y up) and OBJ/OBJ.mask.tga
//   (or .png) in the list's folder, when present.
// Every image must exist. Throws FileError for a file that cannot be read, an image that is
// missing, or a mask, truth or intensity file that is there but is no regular file (a folder, a
// FIFO, a link to a device or to nothing), ImportError naming the files when counts disagree or the
// folder is neither layout.
DatasetLayout ReadDatasetLayout(const std::string& path);

// The images of a list file as above (a count, then paths relative to the folder above the
// list's folder; a trailing mask line is not an image). Throws FileError or ImportError.
std::vector<std::string> ReadImageList(const std::string& path);

}  // namespace tevra::import
