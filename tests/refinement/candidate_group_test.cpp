// The candidates of a group of pixels for every triple against VoteNormal pixel by pixel, packed
// in triple order, bit for bit at every instruction level.
#include "refinement/candidate_group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "refinement/candidate_lanes.h"
#include "refinement/triple_list.h"

namespace tevra {
namespace {

std::vector<SimdLevel> Levels() {
    std::vector<SimdLevel> levels = {SimdLevel::Scalar, SimdLevel::Sse2};
    for (SimdLevel wide : {SimdLevel::Avx2, SimdLevel::Avx512})
        if (ActiveSimdLevel() >= wide) levels.push_back(wide);
    return levels;
}

// Cases: the number of lights, and a validity limit and epsilon that leave some candidates or
// components out (so that lanes keep different counts), or none.
struct Case {
    int lights;
    double validLimit;
    double epsilon;
};

TEST(CandidateGroupTest, PacksVoteNormalOfEveryTripleInOrderAtEveryLevel) {
    const Case cases[] = {{3, 1000.0, 1e-9}, {4, 1000.0, 1e-9}, {5, 0.3, 1e-9},
                          {7, 1000.0, 40.0}, {10, 0.0, 1e-9},   {10, 1000.0, 1e-9}};
    std::mt19937_64 rng(5);
    const auto unit = [&] { return static_cast<double>(rng() % 2001) / 1000.0 - 1.0; };
    const double unformed = 10000.0;
    for (const Case& c : cases) {
        const std::vector<std::array<int, 3>> triples = BuildTripleList(c.lights);
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<Vec3> lights(c.lights);
            std::vector<LightInverse> inverses(triples.size());
            bool usable = true;
            for (Vec3& l : lights) l = Vec3{{unit(), unit(), 0.5 + 0.5 * std::fabs(unit())}};
            for (std::size_t k = 0; k < triples.size(); ++k)
                usable = usable && InvertLightTriple(lights[triples[k][0]], lights[triples[k][1]],
                                                     lights[triples[k][2]], 1e-6, inverses[k]);
            if (!usable) continue;
            // Black pixels, lights black at every pixel (their triples form nothing), a black
            // group, saturated pixels and noise.
            std::vector<std::vector<PixelTriple>> images(c.lights,
                                                         std::vector<PixelTriple>(kCandidateLanes));
            for (int s = 0; s < c.lights; ++s)
                for (int l = 0; l < kCandidateLanes; ++l)
                    for (int ch = 0; ch < 3; ++ch) {
                        const bool black = (trial % 5 == 0 && l == 1) ||
                                           (trial % 4 == 1 && s % 2 == 0) || trial % 9 == 0;
                        const int value = black ? 0 : trial % 7 == 0 ? 255 : rng() % 256;
                        images[s][l][ch] = static_cast<std::uint8_t>(value);
                    }
            const PixelTriple* pointers[16];
            for (int s = 0; s < c.lights; ++s) pointers[s] = images[s].data();
            const TripleSet set{triples.data(), inverses.data(), triples.size()};
            const int used = 1 + trial % kCandidateLanes;

            for (const SimdLevel level : Levels()) {
                const int lanes = level >= SimdLevel::Avx2 ? kCandidateLanes : 1;
                const int solved = lanes == 1 ? 1 : used;
                std::vector<double> storage[3];
                double* out[3];
                for (int q = 0; q < 3; ++q) {
                    storage[q].assign(triples.size() * lanes, -5.0);
                    out[q] = storage[q].data();
                }
                int count[kCandidateLanes][3];
                SolveCandidateGroup(set, pointers, solved, lanes, c.epsilon, unformed, c.validLimit,
                                    level, out, count);
                for (int l = 0; l < lanes; ++l) {
                    std::vector<double> expected[3];
                    for (std::size_t k = 0; l < solved && k < triples.size(); ++k) {
                        double intensity[3][3];
                        for (int ch = 0; ch < 3; ++ch)
                            for (int j = 0; j < 3; ++j)
                                intensity[ch][j] = images[triples[k][j]][l][ch];
                        Vec3 n{{unformed, unformed, unformed}};
                        VoteNormal(inverses[k], intensity, c.epsilon, n);
                        for (int q = 0; q < 3; ++q)
                            if (n[q] < c.validLimit) expected[q].push_back(n[q]);
                    }
                    for (int q = 0; q < 3; ++q) {
                        const std::size_t stored = l < solved ? count[l][q] : 0;
                        ASSERT_EQ(stored, expected[q].size())
                            << c.lights << " lights, trial " << trial << ", lane " << l
                            << ", level " << SimdLevelName(level);
                        for (std::size_t i = 0; i < triples.size(); ++i) {
                            const double got = storage[q][i * lanes + l];
                            // Places past a lane's count, and lanes past `used`, are never
                            // written.
                            const double want = i < stored ? expected[q][i] : -5.0;
                            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                                << c.lights << " lights, trial " << trial << ", lane " << l
                                << ", component " << q << ", place " << i << ", level "
                                << SimdLevelName(level);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tevra
