#include "refinement/triple_list.h"

namespace tevra {

std::vector<std::array<int, 3>> BuildTripleList(int lightCount) {
    std::vector<std::array<int, 3>> triples;
    if (lightCount < 3 || lightCount > 30) return triples;
    for (unsigned mask = 0; mask < (1u << lightCount); ++mask) {
        std::array<int, 3> bits{};
        int found = 0;
        for (int bit = 0; bit < lightCount && found <= 3; ++bit)
            if (mask & (1u << bit)) {
                if (found < 3) bits[found] = bit;
                ++found;
            }
        if (found == 3) triples.push_back(bits);
    }
    return triples;
}

}  // namespace tevra
