// Placeholders until Compute lands.
#include "workspace/tevra_view.h"

namespace tevra {

void CTevraView::OnCompute() {}
std::string FormatCompletionReport(std::int64_t, std::int64_t, std::uint32_t) { return {}; }

}  // namespace tevra
