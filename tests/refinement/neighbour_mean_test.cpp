#include <gtest/gtest.h>

#include "support/recording_window.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

// Each value encodes its pixel, so a mean names the neighbours it used.
double Code(int x, int y) { return 100.0 * x + y; }

TEST(NeighbourMeanTest, CornerEdgeAndInside) {
    testing::RecordingWindow window;
    CTevraView view(window, 640, 12);
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 12; ++y) view.m_albedo[x][y][1] = Code(x, y);
    struct Case {
        int x, y;
        double expected;
    };
    const Case cases[] = {
        {0, 0, (Code(1, 0) + Code(0, 1)) / 2},
        {639, 11, (Code(638, 11) + Code(639, 10)) / 2},
        {639, 10, (Code(638, 10) + Code(639, 9) + Code(639, 11)) / 3},
        {5, 0, (Code(4, 0) + Code(6, 0) + Code(5, 1)) / 3},
        {5, 7, (Code(4, 7) + Code(6, 7) + Code(5, 6) + Code(5, 8)) / 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.NeighbourMean(c.x, c.y, view.m_albedo, 1), c.expected) << c.x << "," << c.y;
    EXPECT_TRUE(window.messages.empty());
}

TEST(NeighbourMeanTest, NoNeighbourIsReportedAsAFault) {
    testing::RecordingWindow window;
    CTevraView view(window, 1, 1);
    view.m_normal[0][0][2] = 0.5;
    EXPECT_EQ(view.NeighbourMean(0, 0, view.m_normal, 2), 0.0);
    EXPECT_EQ(window.MessageTexts(), std::vector<std::string>{Tr(kMessageBug)});
}

}  // namespace
}  // namespace tevra
