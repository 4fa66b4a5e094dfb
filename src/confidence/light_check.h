// A check of an input set's lights before anything is computed: how well they pin down a
// normal, where they leave directions uncovered, and what Compute and Iterate will refuse.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra {

struct LightSetCheck {
    int count = 0;
    // 2-norm condition number of the n × 3 matrix of unit directions (infinite when they do not
    // span space), and of the worst triple's 3 × 3 matrix, with that triple.
    double setCondition = 0.0;
    double worstTripleCondition = 0.0;
    std::array<int, 3> worstTriple{{0, 1, 2}};
    // Half-angle in degrees of the largest cone of visible directions (z ≥ 0) that holds no
    // light, and its axis.
    double emptyConeDegrees = 0.0;
    Vec3 emptyConeAxis;
    // Pairs of lights less than kNearDuplicateDegrees apart.
    std::vector<std::array<int, 2>> nearDuplicates;
    // Longest over shortest light vector (the lights' relative intensities).
    double lengthRatio = 1.0;
    // Triples with |det| below the workspace tolerance: Compute stops at a pixel that picks one,
    // Iterate refuses the whole set.
    std::vector<std::array<int, 3>> degenerateTriples;
    // Lights of zero length or that do not point toward the viewer (z ≤ 0).
    std::vector<int> behindLights;
};

inline constexpr double kNearDuplicateDegrees = 5.0;
// The workspace's tolerance of Compute's determinant test, for tools that have no workspace.
inline constexpr double kLightTolerance = 1e-15;
// Limits above which the check warns: beyond them the figures of the measured sets show errors
// grow quickly.
inline constexpr double kSetConditionLimit = 10.0;
inline constexpr double kTripleConditionLimit = 30.0;
inline constexpr double kEmptyConeLimitDegrees = 50.0;
inline constexpr double kLengthRatioLimit = 2.0;

// Checks lights[0..count−1] as read (lengths included); epsilon is the tolerance of Compute's
// determinant test.
LightSetCheck CheckLightSet(const Vec3* lights, int count, double epsilon);

// True when the check found something to warn about.
bool HasWarnings(const LightSetCheck& check);

// The check as lines of text for a terminal: the figures, then for each finding what it does to
// the result and what to change. Lights are numbered from 0, as the file names number them.
std::string FormatLightSetCheck(const LightSetCheck& check);

// One line for a status bar: the figures, and the most serious finding.
std::string LightSetSummaryLine(const LightSetCheck& check);

}  // namespace tevra
