// Iterate's settings: the four smoothing weights and the iteration limit, as one value. The
// workspace, the settings dialog and the batch options hold it under the same field names, and
// hand it on whole; it is tested in one place (Valid) before anything takes it.
#pragma once

namespace tevra {

class CTevraView;

struct RefinementSettings {
    int m_albedoMedianWeight = 1;
    double m_albedoMeanWeight = 1.0;
    int m_normalMedianWeight = 1;
    double m_normalMeanWeight = 1.0;
    int m_iterations = 500;

    // Every value is 0 or more (a real that is not a number fails its test).
    bool Valid() const {
        return m_albedoMedianWeight >= 0 && m_normalMedianWeight >= 0 && m_albedoMeanWeight >= 0 &&
               m_normalMeanWeight >= 0 && m_iterations >= 0;
    }
    RefinementSettings& Refinement() { return *this; }
    const RefinementSettings& Refinement() const { return *this; }
    bool operator==(const RefinementSettings&) const = default;
};

// When the settings are valid, takes them into the workspace whole and returns true. Otherwise
// shows "0以上の値を設定してください", takes nothing and returns false.
bool ApplySettings(CTevraView& view, const RefinementSettings& settings);

}  // namespace tevra
