// The resampling of FitImage for any source of samples: integer photographs through their
// linear table, float pictures, masks and normal maps.
#pragma once

#include <cstddef>

#include "basics/parallel.h"
#include "import/fit.h"

namespace tevra::import {

// sample(x, y, c) gives the linear value of channel c (0..channels−1) at photograph pixel
// (x, y); channels is 1 (replicated to three) or 3. The placement's source region is resampled
// into its target region (area averaging down, the identity when the sizes agree), the rest of
// the frame is 0. The result does not depend on threads.
template <class Sample>
Frame FitSamples(int channels, const Sample& sample, const Placement& placement, int frameWidth,
                 int frameHeight, int threads) {
    const Region& s = placement.source;
    const Region& t = placement.target;
    const AxisWeights across = ResampleWeights(s.width, t.width);
    const AxisWeights down = ResampleWeights(s.height, t.height);
    const int colours = channels;

    // Pass 1: each used source row resampled across, to target-width rows.
    const std::size_t rowValues = static_cast<std::size_t>(t.width) * colours;
    std::vector<double> rows(static_cast<std::size_t>(s.height) * rowValues);
    ParallelFor(0, s.height, threads, [&](int r) {
        double* out = rows.data() + static_cast<std::size_t>(r) * rowValues;
        for (int i = 0; i < t.width; ++i)
            for (int c = 0; c < colours; ++c) {
                double sum = 0.0;
                int x = s.x + across.first[static_cast<std::size_t>(i)];
                for (std::size_t k = across.offset[static_cast<std::size_t>(i)];
                     k < across.offset[static_cast<std::size_t>(i) + 1]; ++k, ++x)
                    sum += across.weights[k] * sample(x, s.y + r, c);
                out[static_cast<std::size_t>(i) * colours + c] = sum;
            }
    });

    // Pass 2: down the columns into the frame.
    Frame frame;
    frame.width = frameWidth;
    frame.height = frameHeight;
    frame.rgb.assign(static_cast<std::size_t>(frameWidth) * frameHeight * 3, 0.0);
    ParallelFor(0, t.height, threads, [&](int j) {
        double* out = frame.rgb.data() + (static_cast<std::size_t>(t.y + j) * frameWidth + t.x) * 3;
        const std::size_t begin = down.offset[static_cast<std::size_t>(j)];
        const std::size_t end = down.offset[static_cast<std::size_t>(j) + 1];
        const int firstRow = down.first[static_cast<std::size_t>(j)];
        for (int i = 0; i < t.width; ++i)
            for (int c = 0; c < colours; ++c) {
                double sum = 0.0;
                int r = firstRow;
                for (std::size_t k = begin; k < end; ++k, ++r)
                    sum += down.weights[k] * rows[static_cast<std::size_t>(r) * rowValues +
                                                  static_cast<std::size_t>(i) * colours + c];
                if (colours == 3)
                    out[static_cast<std::size_t>(i) * 3 + c] = sum;
                else
                    for (int k = 0; k < 3; ++k) out[static_cast<std::size_t>(i) * 3 + k] = sum;
            }
    });
    return frame;
}

}  // namespace tevra::import
