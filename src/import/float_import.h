// The full-precision import: every picture of a request kept as linear 32-bit floats, in memory
// for the batch tool or written as the full-precision set (files/float_set.h).
#pragma once

#include "import/import_set.h"
#include "io/formats/float_set.h"

namespace tevra::import {

struct FloatImport {
    FloatSet set;  // the pictures in the frame, the lights as written, the mask and truth
    PlacedSet placed;
};

// Places every picture of the request as ImportSet does (3 to kFloatSetMaxLights pictures), each
// channel divided by its intensity, without a scale: 1.0 is the photographs' full white. The
// mask holds 1 inside. Throws as ImportSet; writes nothing.
FloatImport ImportFloatSet(const ImportRequest& request);

// Writes the set of ImportFloatSet into request.folder under request.prefix: the pictures, the
// light files, the mask and truth when given, and the placement file with the photograph of
// every index; each under a temporary name first, so that a failure leaves the earlier set
// whole. Then removes the prefix's files that are not part of it (pictures of other indices or
// sizes, 8-bit pictures, a mask or truth this set has not). factor and clippedShare stay 0.
ImportResult WriteFloatImport(const ImportRequest& request, const FloatImport& imported);

// Removes the files of base's prefix in its folder that a set of these names does not hold:
// pictures (8-bit and full-precision) and light files of other indices, masks and truths other
// than those kept. Returns the paths removed.
std::vector<std::string> RemoveOtherFiles(const std::string& base,
                                          const std::vector<std::string>& kept);

}  // namespace tevra::import
