#include "batch/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tevra::batch {
namespace {

TEST(ProgressBarTest, LineShowsIterationChangesAndElapsedTime) {
    struct Case {
        int iteration;
        int limit;
        double albedoChange;
        double normalChange;
        double seconds;
        const char* line;
    };
    const Case cases[] = {
        {0, 500, 1e38, 1e38, 0.4,
         "反復 1/500 [----------] アルベドの更新 - 法線の更新 - 経過 00:00:00"},
        {249, 500, 12.5, 0.00125, 3725.9,
         "反復 250/500 [#####-----] アルベドの更新 12.5 法線の更新 0.00125 経過 01:02:05"},
        {6, 7, 0.0, 0.0, 59.0, "反復 7/7 [##########] アルベドの更新 0 法線の更新 0 経過 00:00:59"},
        // No limit, a count past it, a clock gone wrong: the bar stays within its width.
        {3, 0, 1.0, 2.0, -5.0, "反復 4/0 [##########] アルベドの更新 1 法線の更新 2 経過 00:00:00"},
        {9, 4, 1.0, 2.0, 1e300,
         "反復 10/4 [##########] アルベドの更新 1 法線の更新 2 経過 99:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            FormatProgressLine(c.iteration, c.limit, c.albedoChange, c.normalChange, c.seconds, 10),
            c.line);
}

TEST(ProgressBarTest, DrawsInPlaceAndEndsItsLineOnlyWhenItDrewOne) {
    std::ostringstream out;
    ProgressBar bar(out);
    bar.Finish();
    EXPECT_EQ(out.str(), "");  // nothing drawn, nothing to end

    bar.SetLimit(10);
    bar.Update(0, 1e38, 1e38);
    bar.Update(1, 0.5, 0.25);  // within a tenth of a second: kept for the end
    bar.Finish();
    const std::string text = out.str();
    EXPECT_EQ(text.front(), '\r');
    EXPECT_EQ(text.back(), '\n');
    // The last state is on screen when the line ends.
    EXPECT_NE(text.find("反復 2/10"), std::string::npos);
    EXPECT_NE(text.rfind("アルベドの更新 0.5 法線の更新 0.25"), std::string::npos);
}

}  // namespace
}  // namespace tevra::batch
