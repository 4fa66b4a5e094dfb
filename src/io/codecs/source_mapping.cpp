/*
 * Resamples a frame picture onto the photograph's pixel grid. FrameToSource visits the pixels of
 * the used crop, asks FrameCoordinate where each centre falls in the frame, and copies or blends
 * the frame pixels there. It relies on a geometry whose rectangles lie inside their pictures, as
 * ReadSourceGeometry ensures.
 */
#include "io/codecs/source_mapping.h"

#include <algorithm>
#include <cmath>

namespace tevra::imageio {

namespace {

// Frame coordinate of a photograph pixel's centre along one axis (in frame pixel units, pixel
// centres at integers).
double FrameCoordinate(int s, int sourceStart, int targetStart, double scale) {
    // The halves move between pixel centres and pixel edges. At scale 2 with both starts 0,
    // photograph pixels 0, 1 and 2 fall at -0.25, 0.25 and 0.75.
    return targetStart + (s - sourceStart + 0.5) / scale - 0.5;
}

}  // namespace

std::vector<double> FrameToSource(const std::vector<double>& frame, int channels,
                                  const SourceGeometry& g, Sampling sampling) {
    const std::size_t c = static_cast<std::size_t>(channels);
    std::vector<double> out(static_cast<std::size_t>(g.sourceWidth) * g.sourceHeight * c, 0.0);
    const Rect& s = g.source;
    const Rect& t = g.target;
    const double sx = g.ScaleX(), sy = g.ScaleY();
    const auto at = [&](int x, int y) {
        return frame.data() + (static_cast<std::size_t>(y) * g.frameWidth + x) * c;
    };
    for (int y = s.y; y < s.y + s.height; ++y) {
        double* row = out.data() + static_cast<std::size_t>(y) * g.sourceWidth * c;
        // Edge pixels can fall just outside the placed area, as -0.25 does at scale 2; clamping
        // keeps padding out of the result.
        const double fy = std::clamp(FrameCoordinate(y, s.y, t.y, sy), static_cast<double>(t.y),
                                     static_cast<double>(t.y + t.height - 1));
        for (int x = s.x; x < s.x + s.width; ++x) {
            double* px = row + static_cast<std::size_t>(x) * c;
            const double fx = std::clamp(FrameCoordinate(x, s.x, t.x, sx), static_cast<double>(t.x),
                                         static_cast<double>(t.x + t.width - 1));
            // Equal sizes mean a shift by whole pixels, so copying avoids any rounding.
            if (!g.Resampled()) {
                const double* in = at(x - s.x + t.x, y - s.y + t.y);
                std::copy(in, in + c, px);
            } else if (sampling == Sampling::Nearest) {
                const double* in = at(static_cast<int>(std::floor(fx + 0.5)),
                                      static_cast<int>(std::floor(fy + 0.5)));
                std::copy(in, in + c, px);
            } else {
                const int x0 = static_cast<int>(std::floor(fx)),
                          y0 = static_cast<int>(std::floor(fy));
                // On the last column x0 + 1 would leave the placed area. There fx is clamped to
                // x0, so ax is 0 and the repeated pixel adds nothing.
                const int x1 = std::min(x0 + 1, t.x + t.width - 1);
                const int y1 = std::min(y0 + 1, t.y + t.height - 1);
                const double ax = fx - x0, ay = fy - y0;
                const double* p00 = at(x0, y0);
                const double* p10 = at(x1, y0);
                const double* p01 = at(x0, y1);
                const double* p11 = at(x1, y1);
                for (std::size_t k = 0; k < c; ++k)
                    px[k] = (1 - ay) * ((1 - ax) * p00[k] + ax * p10[k]) +
                            ay * ((1 - ax) * p01[k] + ax * p11[k]);
            }
        }
    }
    return out;
}

}  // namespace tevra::imageio
