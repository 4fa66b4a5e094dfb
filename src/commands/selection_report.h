// Why Open will not load a list of input files, in words: in full for the batch tool, in one
// line for the window's message pane.
#pragma once

#include <string>
#include <vector>

namespace tevra {

// Applies the selection rules of Open to the paths. Returns an empty text when they make an
// input set with at least minPairs complete pairs; otherwise the reason: how many images and
// lights were recognised, which names were ignored and which carry an index or size that makes
// the whole selection invalid; for more paths than entry positions, the files that would be
// left out.
std::string ExplainRejectedSelection(const std::vector<std::string>& paths, int width, int height,
                                     int minPairs, int maxPairs);

// The same reason as one line, with file names in place of paths, for the message pane after
// the window refused a selection (which Open itself does without a word). Empty when the
// selection is taken.
std::string RefusedSelectionLine(const std::vector<std::string>& paths, int width, int height,
                                 int minPairs, int maxPairs);

}  // namespace tevra
