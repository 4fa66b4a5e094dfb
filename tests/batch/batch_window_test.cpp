/*
 * Drives the batch window against string streams, so its texts are compared in memory without
 * starting the tool. Reports must reach the first stream unless quiet, errors and progress the
 * second. Each case builds a fresh window, since the error flag, output folder and iteration limit
 * stay with it between calls.
 */
#include "batch/batch_window.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tevra::batch {
namespace {

TEST(BatchWindowTest, ReportsGoOutErrorsGoToTheErrorStream) {
    struct Case {
        bool quiet;
        const char* out;
    };
    // The expected report has two line breaks more than the message: the window adds a blank line
    // after it.
    for (const Case c : {Case{false, "計算が終了しました\n\n経過時間: 1\n\n"}, Case{true, ""}}) {
        std::ostringstream out, err;
        BatchWindow window(out, err, c.quiet, false);
        window.ShowMessage("計算が終了しました\n\n経過時間: 1", MessageKind::Report);
        EXPECT_FALSE(window.HadError());
        window.ShowMessage("光源方向がおかしなことになっています", MessageKind::Error);
        EXPECT_TRUE(window.HadError());
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), "tevra-batch: 光源方向がおかしなことになっています\n");
    }
}

TEST(BatchWindowTest, SaveDialogsAnswerTheFolderAndProposedNameOnceItIsSet) {
    std::ostringstream out, err;
    BatchWindow window(out, err, false, false);
    const SaveDialogRequest request{"法線ファイルを保存します", "", "tev", "s.640.480.normal.tev"};
    EXPECT_EQ(window.RunSaveDialog(request), std::nullopt);
    window.SetOutputFolder("/tmp/results");
    EXPECT_EQ(window.RunSaveDialog(request), "/tmp/results/s.640.480.normal.tev");
}

TEST(BatchWindowTest, ProgressOnlyWhenAskedAndEndedBeforeTheNextMessage) {
    for (const bool show : {false, true}) {
        std::ostringstream out, err;
        BatchWindow window(out, err, false, show);
        window.SetIterationLimit(4);
        ProgressFrame frame;
        frame.iteration = 1;
        frame.albedoChange = 2.0;
        frame.normalChange = 0.5;
        window.DrawProgress(frame);
        window.ShowMessage("反復回数: 1 ", MessageKind::Report);
        if (show) {
            // The frame's iteration counts from 0, so 1 is shown as 2 of 4.
            EXPECT_EQ(err.str().rfind("\r反復 2/4 [", 0), 0u) << err.str();
            // The report itself goes to the other stream, yet it must first end the bar's line
            // here.
            EXPECT_EQ(err.str().back(), '\n');
        } else {
            EXPECT_EQ(err.str(), "");
        }
        EXPECT_EQ(out.str(), "反復回数: 1 \n\n");
    }
}

}  // namespace
}  // namespace tevra::batch
