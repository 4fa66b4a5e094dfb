#include "ui/view_zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kScales[] = {1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1,  1.5,
                              2,       3,       4,       6,       8,       12, 16};
// Scales that differ by less than this relative amount count as the same step.
constexpr double kSameStep = 1e-9;

}  // namespace

double ZoomedIn(double scale) {
    for (double step : kScales)
        if (step > scale * (1 + kSameStep)) return step;
    return std::max(scale, kScales[std::size(kScales) - 1]);
}

double ZoomedOut(double scale) {
    for (auto step = std::rbegin(kScales); step != std::rend(kScales); ++step)
        if (*step < scale * (1 - kSameStep)) return *step;
    return std::min(scale, kScales[0]);
}

double FitScale(QSize picture, QSize area) {
    if (picture.isEmpty() || area.isEmpty()) return 1;
    return std::min(static_cast<double>(area.width()) / picture.width(),
                    static_cast<double>(area.height()) / picture.height());
}

QSize ScaledSize(QSize picture, double scale) {
    return {std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
            std::max(1, static_cast<int>(std::lround(picture.height() * scale)))};
}

QPoint PixelAt(QPoint point, QSize picture, double scale) {
    if (point.x() < 0 || point.y() < 0 || scale <= 0) return {-1, -1};
    const int x = static_cast<int>(std::floor(point.x() / scale));
    const int y = static_cast<int>(std::floor(point.y() / scale));
    if (x >= picture.width() || y >= picture.height()) return {-1, -1};
    return {x, y};
}

int AnchoredScroll(int scroll, int anchor, double oldScale, double newScale) {
    const double picture = (scroll + anchor) / oldScale;
    return std::max(0, static_cast<int>(std::lround(picture * newScale - anchor)));
}
