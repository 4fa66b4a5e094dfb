#include "workspace/settings.h"

#include "workspace/tevra_view.h"
#include "workspace/translation.h"

namespace tevra {

RefinementSettings CurrentSettings(const CTevraView& view) {
    return {view.m_albedoMedianWeight, view.m_albedoMeanWeight, view.m_normalMedianWeight,
            view.m_normalMeanWeight, view.m_iterations};
}

bool ApplySettings(CTevraView& view, const RefinementSettings& s) {
    // A real that is not a number fails its ">= 0" test.
    const bool valid = s.albedoMedianWeight >= 0 && s.normalMedianWeight >= 0 &&
                       s.albedoMeanWeight >= 0 && s.normalMeanWeight >= 0 && s.iterations >= 0;
    if (!valid) {
        view.Window().ShowMessage(Tr(kMessageNegativeSetting), MessageKind::Error);
        return false;
    }
    view.m_albedoMeanWeight = s.albedoMeanWeight;
    view.m_albedoMedianWeight = s.albedoMedianWeight;
    view.m_normalMedianWeight = s.normalMedianWeight;
    view.m_normalMeanWeight = s.normalMeanWeight;
    view.m_iterations = s.iterations;
    return true;
}

}  // namespace tevra
