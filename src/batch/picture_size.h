// The picture size of a run, read from the names of the selected image files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::batch {

struct PictureSize {
    int width = 640;
    int height = 480;
};

struct SizeChoice {
    PictureSize size;
    std::string error;  // not empty when the images name different sizes
};

// The size that the image names of paths carry ("PREFIX.INDEX.W.H.uchar.img.tev", W and H read
// as Open reads them). Names whose W or H does not read as a positive number are left to the
// selection rules at the chosen size; without any sized image the size is fallback. Images of
// two or more sizes give an error text that lists the sizes and their files; a W or H too long
// for an int (which would read as 2147483647) gives an error text naming the file.
SizeChoice ChooseSelectionSize(const std::vector<std::string>& paths, PictureSize fallback);

// The error text for the first image of paths named with this size whose file is shorter than
// its pixels (W × H × 3 bytes), or empty: told before the size's memory is looked at, since a
// name alone may claim gigabytes.
std::string ShortImageFile(const std::vector<std::string>& paths, PictureSize size);

}  // namespace tevra::batch
