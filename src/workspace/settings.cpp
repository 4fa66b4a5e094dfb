#include "workspace/settings.h"

#include "basics/translation.h"
#include "workspace/tevra_view.h"

namespace tevra {

bool ApplySettings(CTevraView& view, const RefinementSettings& settings) {
    if (!settings.Valid()) {
        view.Window().ShowMessage(Tr(kMessageNegativeSetting), MessageKind::Error);
        return false;
    }
    view.Refinement() = settings;
    return true;
}

}  // namespace tevra
