// The selection step of Open: which selected paths are images and lights, and of which pair.
#pragma once

#include <string>
#include <vector>

namespace tevra {

enum FileKind { FILE_NONE = 0, FILE_IMAGE = 1, FILE_LIGHT = 2 };

struct SelectionEntry {
    std::string path;
    int kind = FILE_NONE;
    int index = -1;  // the pair index read from the name; -1 for a name without one
};

struct Selection {
    std::vector<SelectionEntry> entries;  // at most 2 × maxPairs; later paths overwrite the last
    int imageCount = 0;
    int lightCount = 0;
    bool accepted = false;
    std::vector<int> slotOfIndex;  // maxPairs entries: slot of a complete index, or -1
    int pairCount = 0;
    std::string baseName;  // the common prefix of the names, or empty when there is none
    // Paths that a later path overwrote in the last entry position, in selection order: the
    // files that such a selection would silently leave out.
    std::vector<std::string> lostPaths;
};

// Classifies the paths from their right end ("prefix.index.width.height.uchar.img.tev",
// "prefix.index.light.tev"), applies the counting rules and pairs complete indices into slots.
Selection ClassifySelection(const std::vector<std::string>& paths, int width, int height,
                            int minPairs, int maxPairs);

// The message for a selection that loses files: how many were chosen and how many can be.
std::string TooManyFilesMessage(std::size_t chosen, int maxPairs);

// The C library's atoi, but saturating at the int range instead of overflowing.
int ReadNameNumber(const std::string& text);

// The base name of a selection: the longest common prefix of the entries' file names (without
// folder), with one trailing "." removed; empty when the names share nothing.
std::string CommonBaseName(const std::vector<SelectionEntry>& entries);

}  // namespace tevra
