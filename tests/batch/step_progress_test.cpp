/*
 * Tests the text of progress lines and when they are drawn. The formatting functions are compared
 * with fixed strings, while StepProgress writes to string streams, with delays of an hour or zero
 * so that the outcome hardly depends on the machine's speed.
 */
#include "batch/step_progress.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <thread>

#include "batch/progress_bar.h"

namespace tevra::batch {
namespace {

TEST(StepProgressTest, LinesOfStepsAndTheRemainingTimeOfTheRefinement) {
    // Part seconds are cut, not rounded, a total of 0 drops the count, and negative time shows as
    // zero.
    EXPECT_EQ(FormatStepLine("読み込み", 0, 0, 1.5), "読み込み 経過 00:00:01");
    EXPECT_EQ(FormatStepLine("保存", 7, 22, 3725.0), "保存 7/22 経過 01:02:05");
    EXPECT_EQ(FormatStepLine("計算", 0, 0, -1.0), "計算 経過 00:00:00");

    struct Case {
        int done;
        int limit;
        double seconds;
        const char* text;
    };
    // The pace so far is applied to the steps left: 1 step in 2 s leaves 499 × 2 = 998 s, or
    // 00:16:38. Huge results stop at 99:59:59.
    const Case cases[] = {
        {0, 500, 0.0, ""},  // nothing done yet: no pace to go by
        {1, 500, 2.0, " 残り最大 00:16:38"},
        {100, 500, 60.0, " 残り最大 00:04:00"},
        {500, 500, 60.0, ""},  // none left
        {3, 1000000, 1e9, " 残り最大 99:59:59"},
        {3, 10, std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRemaining(c.done, c.limit, c.seconds), c.text);
}

TEST(StepProgressTest, DrawsOnlyStepsThatOutlastTheDelayAndEndsTheirLine) {
    std::ostringstream quick;
    {
        StepProgress progress(quick, true, std::chrono::hours(1));
        progress.Begin("計算");
        progress.Finish();
    }
    EXPECT_EQ(quick.str(), "");

    std::ostringstream disabled;
    {
        StepProgress progress(disabled, false, std::chrono::seconds(0));
        progress.Begin("計算");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(disabled.str(), "");

    std::ostringstream slow;
    StepProgress progress(slow, true, std::chrono::seconds(0));
    progress.Begin("保存", 22);
    progress.Advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // No pause follows, so 22/22 shows up only if ending the step, or this call, draws the final
    // count.
    progress.Advance(22);
    progress.Begin("読み込み");  // ends the step before it
    const std::string first = slow.str();
    EXPECT_EQ(first.front(), '\r');
    EXPECT_EQ(first.back(), '\n');
    EXPECT_NE(first.rfind("保存 22/22 経過 "), std::string::npos);  // the last count stays
    progress.Finish();
    progress.Finish();  // twice is harmless
}

}  // namespace
}  // namespace tevra::batch
