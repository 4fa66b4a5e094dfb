// The candidate normals of every light triple at a group of pixels of one column, packed as the
// median samples take them. The same values, in the same order, as VoteNormal gives pixel by
// pixel and triple by triple.
#pragma once

#include <array>
#include <cstddef>

#include "basics/pixel_map.h"
#include "basics/simd_level.h"
#include "estimation/triple_solve.h"

namespace tevra {

// The triples of a run and their inverses, in the order their candidates enter the samples.
struct TripleSet {
    const std::array<int, 3>* triples = nullptr;
    const LightInverse* inverses = nullptr;
    std::size_t count = 0;
};

// For the pixels images[s][0 .. used − 1] (consecutive rows; images[s] is light s's image at
// the group's first pixel) and every triple k in order: VoteNormal(inverses[k], the pixel's
// intensities of the triple's images, epsilon), `unformed` in every component where it fails.
// Lane l's components q below validLimit go to out[q][i · lanes + l] in triple order, count[l][q]
// of them. used ≤ lanes; lanes is 1 or kCandidateLanes. With AVX2 and kCandidateLanes lanes the
// pixels are solved side by side, every triple's work on all lanes at once, from intensities
// converted once per group; a triple whose three images are black at every pixel of the group
// forms no candidate and is skipped.
void SolveCandidateGroup(const TripleSet& set, const PixelTriple* const images[], int used,
                         int lanes, double epsilon, double unformed, double validLimit,
                         SimdLevel level, double* const out[3], int count[][3]);

}  // namespace tevra
