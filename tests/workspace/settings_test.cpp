#include "workspace/settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/recording_window.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

TEST(SettingsTest, AllOrNothingUpdate) {
    struct Case {
        const char* name;
        RefinementSettings settings;
        bool accepted;
    };
    const Case cases[] = {
        {"zeros everywhere", {0, 0.0, 0, 0.0, 0}, true},
        {"fractional mean", {2, 0.5, 3, 2.5, 7}, true},
        {"negative normal median", {1, 2.0, -1, 1.0, 500}, false},
        {"negative iterations", {1, 1.0, 1, 1.0, -1}, false},
        {"negative mean", {1, -0.1, 1, 1.0, 500}, false},
        {"mean not a number", {1, std::nan(""), 1, 1.0, 500}, false},
    };
    for (const Case& c : cases) {
        testing::RecordingWindow window;
        CTevraView view(window, 2, 2);
        const bool accepted = ApplySettings(view, c.settings);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        const RefinementSettings now = view.Refinement();
        const RefinementSettings expected = c.accepted ? c.settings : RefinementSettings{};
        EXPECT_EQ(now.m_albedoMedianWeight, expected.m_albedoMedianWeight) << c.name;
        EXPECT_EQ(now.m_albedoMeanWeight, expected.m_albedoMeanWeight) << c.name;
        EXPECT_EQ(now.m_normalMedianWeight, expected.m_normalMedianWeight) << c.name;
        EXPECT_EQ(now.m_normalMeanWeight, expected.m_normalMeanWeight) << c.name;
        EXPECT_EQ(now.m_iterations, expected.m_iterations) << c.name;
        EXPECT_EQ(window.MessageTexts(),
                  c.accepted ? std::vector<std::string>{}
                             : std::vector<std::string>{Tr(kMessageNegativeSetting)})
            << c.name;
    }
}

}  // namespace
}  // namespace tevra
