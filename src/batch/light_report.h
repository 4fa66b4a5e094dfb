// What the batch tool tells about the light files of a run: layouts that the line rule reads
// otherwise than meant, and which files form a degenerate triple.
#pragma once

#include <string>
#include <vector>

#include "commands/selection.h"

namespace tevra {
class CTevraView;
}

namespace tevra::batch {

// The path of the light file loaded into each slot (the later of two with one index), for
// slots 0..pairCount − 1 of an accepted selection.
std::vector<std::string> LightPathsBySlot(const Selection& selection);

// Warnings for light files that the line rule reads otherwise than their writer meant: more
// than one number on one of the first three lines (the rest of the line is not read), or fewer
// than three lines (the missing values read as 0). One text per such file; a file that cannot
// be read gives none (loading reports it).
std::vector<std::string> LightFileWarnings(const std::vector<std::string>& paths);

// The light files of the triple that stopped Compute: the median triple of the first pixel, in
// row-major order, whose triple is degenerate. Empty when no pixel's triple is.
std::vector<std::string> ComputeFailureTriple(const CTevraView& view,
                                              const std::vector<std::string>& lightPaths);

// The light files of the triple that stopped Iterate: the first degenerate triple of its list.
// Empty when none is.
std::vector<std::string> IterateFailureTriple(const CTevraView& view,
                                              const std::vector<std::string>& lightPaths);

// The degenerate-light message with the files of the triple, one a line.
std::string DescribeBadTriple(const std::string& message, const std::vector<std::string>& files);

}  // namespace tevra::batch
