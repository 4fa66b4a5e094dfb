// Folder arguments of the batch tool: a folder stands for its image and light files, and brings
// the mask and true normals that tevra-import wrote beside them.
#pragma once

#include <string>
#include <vector>

namespace tevra::batch {

struct ExpandedSelection {
    std::vector<std::string> files;  // the arguments, each folder replaced by its set's files
    std::string mask;                // the folder's PREFIX.mask.W.H.uchar, when it has one
    std::string groundTruth;         // the folder's PREFIX.W.H.gtnormal.tev, when it has one
    // Warnings for folders holding more than one mask or true-normal file, of which none is taken.
    std::vector<std::string> ambiguous;
};

// Replaces every folder among the arguments by its files ending in ".uchar.img.tev" and
// ".light.tev", sorted by name; other files in it are not selected. The mask and the true
// normals are each taken from the first folder that holds exactly one; a folder with several
// gives a warning instead, since it cannot tell which one belongs to the set. Other arguments
// stay as given.
ExpandedSelection ExpandFolderArguments(const std::vector<std::string>& arguments);

}  // namespace tevra::batch
