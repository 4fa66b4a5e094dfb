#include "import/fit.h"

#include <algorithm>
#include <cmath>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "import/fit_samples.h"
#include "import/import_error.h"

namespace tevra::import {

Placement PlaceInFrame(int width, int height, const std::optional<Region>& crop, int frameWidth,
                       int frameHeight) {
    Placement p;
    p.source = crop.value_or(Region{0, 0, width, height});
    const Region& s = p.source;
    if (s.width <= 0 || s.height <= 0 || s.x < 0 || s.y < 0 || s.x > width - s.width ||
        s.y > height - s.height)
        throw ImportError(Tr("切り抜く範囲 ") + std::to_string(s.x) + "," + std::to_string(s.y) +
                          "," + std::to_string(s.width) + "," + std::to_string(s.height) +
                          Tr(" が画像（") + std::to_string(width) + Tr("×") +
                          std::to_string(height) + Tr("）からはみ出しています"));
    // Compare the aspect ratios exactly in integers: the side that limits is filled whole.
    const long long wide = static_cast<long long>(s.width) * frameHeight;
    const long long tall = static_cast<long long>(s.height) * frameWidth;
    if (wide >= tall) {
        p.target.width = frameWidth;
        p.target.height = static_cast<int>(std::clamp<long long>(
            (2LL * s.height * frameWidth + s.width) / (2LL * s.width), 1, frameHeight));
    } else {
        p.target.height = frameHeight;
        p.target.width = static_cast<int>(std::clamp<long long>(
            (2LL * s.width * frameHeight + s.height) / (2LL * s.height), 1, frameWidth));
    }
    p.target.x = (frameWidth - p.target.width) / 2;
    p.target.y = (frameHeight - p.target.height) / 2;
    return p;
}

AxisWeights ResampleWeights(int sourceLength, int targetLength) {
    AxisWeights a;
    a.offset.push_back(0);
    const double step = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        if (sourceLength == targetLength) {
            a.first.push_back(i);
            a.weights.push_back(1.0);
        } else if (sourceLength > targetLength) {
            // Output pixel i covers source [i·step, (i+1)·step): each source pixel counts by
            // the part of it that lies inside.
            const double begin = i * step;
            const double end = i + 1 == targetLength ? sourceLength : (i + 1) * step;
            const int j0 = static_cast<int>(std::floor(begin));
            const int j1 = std::min(sourceLength, static_cast<int>(std::ceil(end)));
            a.first.push_back(j0);
            double total = 0.0;
            const std::size_t start = a.weights.size();
            for (int j = j0; j < j1; ++j) {
                const double w = std::min<double>(end, j + 1) - std::max<double>(begin, j);
                a.weights.push_back(std::max(0.0, w));
                total += a.weights.back();
            }
            for (std::size_t k = start; k < a.weights.size(); ++k) a.weights[k] /= total;
        } else {
            // Enlarging: the source value at the output pixel's centre, linearly interpolated.
            const double centre =
                std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(sourceLength - 1));
            const int j = std::min(static_cast<int>(centre), sourceLength - 1);
            const double f = centre - j;
            a.first.push_back(j);
            a.weights.push_back(1.0 - f);
            if (j + 1 < sourceLength) a.weights.push_back(f);
        }
        a.offset.push_back(a.weights.size());
    }
    return a;
}

Frame FitImage(const imageio::Image& image, const std::vector<double>& table,
               const Placement& placement, int frameWidth, int frameHeight, int threads) {
    // Colour from the first three channels, grey from the first; alpha is never used.
    const int colours = image.channels >= 3 ? 3 : 1;
    return FitSamples(
        colours, [&](int x, int y, int c) { return table[image.At(x, y, c)]; }, placement,
        frameWidth, frameHeight, threads);
}

}  // namespace tevra::import
