// The light triples of an input set, in the order their candidates enter the normal samples.
#pragma once

#include <array>
#include <vector>

namespace tevra {

// Every triple i < j < k of the lights 0..lightCount−1, ordered by the bit mask
// 2^i + 2^j + 2^k ascending: for four lights (0,1,2), (0,1,3), (0,2,3), (1,2,3). Empty below
// three lights; lightCount is at most 30.
std::vector<std::array<int, 3>> BuildTripleList(int lightCount);

}  // namespace tevra
