// The five smoothing settings of the refinement, and their all-or-nothing update.
#pragma once

namespace tevra {

class CTevraView;

struct RefinementSettings {
    int albedoMedianWeight = 1;
    double albedoMeanWeight = 1.0;
    int normalMedianWeight = 1;
    double normalMeanWeight = 1.0;
    int iterations = 500;
};

RefinementSettings CurrentSettings(const CTevraView& view);

// Tests every value for being 0 or more (a real that is not a number fails); when all pass,
// takes all five into the workspace and returns true. Otherwise shows
// "0以上の値を設定してください", takes nothing and returns false.
bool ApplySettings(CTevraView& view, const RefinementSettings& settings);

}  // namespace tevra
