// Compute as a kernel over plain inputs: the median-triple estimate (median_triple.h) of every
// pixel's normal and albedo, apart from any workspace. The command (CTevraView::OnCompute)
// checks that a set is loaded, runs it and applies the status.
#pragma once

#include "basics/pixel_map.h"
#include "workspace/input_set.h"

namespace tevra {

struct ComputeSettings {
    double epsilon = 0.0;  // |det| of a light triple and lengths at or below it count as none
    int threads = 1;       // threads of the run (the maps do not depend on it)
};

enum class ComputeStatus {
    Done,
    NoMemory,   // the scratch could not be obtained
    BadLights,  // a pixel's median triple has degenerate lights
    Bug,        // a pixel's measurements give no median triple, or more pairs than slots
};

// Estimates every pixel of the input (at most min(16, slots) pairs) into `normal` and `albedo`
// (width × height each): per pixel the unit normal, or (0, 0, 1) when none is formed, and per
// channel the albedo in [1, 255], or 0. Columns are spread over the threads. On a failure the
// maps are left as a serial run in row-major order stopping there would leave them: the pixels
// before the first failing one keep their new values, it and every later one hold (0, 0, 1)
// and 0 (all of them when the scratch cannot be obtained).
ComputeStatus RunCompute(const InputSet& input, const ComputeSettings& settings, Vec3Map& normal,
                         Vec3Map& albedo);

}  // namespace tevra
