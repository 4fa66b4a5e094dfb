/*
 * Averages one component over the pixels left, right, above and below, leaving out the pixel
 * itself and positions outside the picture.
 */
#include "basics/translation.h"
#include "workspace/tevra_view.h"

namespace tevra {

double CTevraView::NeighbourMean(int x, int y, const Vec3Map& map, int element) {
    const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    double sum = 0.0;
    int count = 0;
    for (const auto& [nx, ny] : neighbours) {
        if (nx < 0 || nx >= m_width || ny < 0 || ny >= m_height) continue;
        sum += map[nx][ny][element];
        ++count;
    }
    // A corner of a larger picture divides by 2.
    if (count > 0) return sum / count;
    m_window.ShowMessage(Tr(kMessageBug), MessageKind::Error);
    return 0.0;
}

}  // namespace tevra
