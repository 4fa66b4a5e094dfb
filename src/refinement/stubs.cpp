// Placeholders until Iterate lands.
#include "workspace/tevra_view.h"

namespace tevra {

void CTevraView::OnComputeIterate() {}
double CTevraView::NeighbourMean(int, int, const Vec3Map&, int) { return 0.0; }

}  // namespace tevra
