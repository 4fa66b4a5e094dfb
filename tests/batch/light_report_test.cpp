/*
 * Checks how batch runs explain trouble with lights: which three light files are named when a
 * triple cannot be solved, and which warnings a light file earns when its lines are read otherwise
 * than its layout suggests. The triple test fills a view's pair count, lights and images directly
 * in memory, so the file names serve only as labels for the expected answer. The warning tests
 * write real files into a temporary directory and compare the returned sentences. Those sentences
 * follow the UI language, which is shared state that a test has to put back after changing it.
 */
#include "batch/light_report.h"

#include <gtest/gtest.h>

#include "basics/translation.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

// Four pairs on two pixels; light 3 repeats light 0, so every triple holding both is singular.
// Pixel 0 is darkest in images 0, 1, 2 (a sound triple); pixel 1 in images 0, 1, 3.
struct RepeatedLight : ::testing::Test {
    // Declared before the view, which is constructed with it: members are built in this order and
    // destroyed in reverse.
    testing::RecordingWindow window;
    CTevraView view{window, 2, 1};
    const std::vector<std::string> files = {"a.0.light.tev", "a.1.light.tev", "a.2.light.tev",
                                            "a.3.light.tev"};
    void SetUp() override {
        view.m_pairCount = 4;
        const Vec3 lights[4] = {{{0, 0, 1}}, {{1, 0, 1}}, {{0, 1, 1}}, {{0, 0, 1}}};
        // Indexed as [pixel][image]. The lights of images 0, 1, 2 have determinant 1; those of 0,
        // 1, 3 have two equal rows, so determinant 0.
        const int values[2][4] = {{10, 20, 30, 200}, {10, 20, 200, 30}};
        for (int s = 0; s < 4; ++s) {
            view.m_lights[s] = lights[s];
            for (int x = 0; x < 2; ++x)
                for (int c = 0; c < 3; ++c)
                    view.m_images[s][x][0][c] = static_cast<std::uint8_t>(values[x][s]);
        }
    }
};

TEST_F(RepeatedLight, ComputeNamesTheTripleOfTheFirstPixelThatFails) {
    EXPECT_EQ(batch::ComputeFailureTriple(view, files),
              (std::vector<std::string>{files[0], files[1], files[3]}));
    // With pixel 1 choosing the sound triple too, no pixel fails.
    for (int c = 0; c < 3; ++c) view.m_images[2][1][0][c] = 25;
    // Pixel 1 now reads 10, 20, 25, 30, so its three darkest images are 0, 1 and 2, as for pixel
    // 0.
    EXPECT_TRUE(batch::ComputeFailureTriple(view, files).empty());
    // Iterate solves every triple: (0, 1, 3) is the first singular one in its order.
    EXPECT_EQ(batch::IterateFailureTriple(view, files),
              (std::vector<std::string>{files[0], files[1], files[3]}));
}

TEST(LightFileWarnings, TellLayoutsThatTheLineRuleReadsOtherwise) {
    testing::TempDir dir;
    struct Case {
        const char* text;
        std::string warning;  // empty: none
    };
    // The last two cases bracket the size limit: -1e101 is warned about, 1e100 is not.
    const Case cases[] = {
        {"0.1\n-0.2\n0.97\n", ""},
        {"0.1\r\n-0.2\r\n0.97", ""},
        {"0.1\n-0.2\n0.97\n# 3 more numbers 4 5\n", ""},  // after the third line nothing is read
        {"0.1 -0.2 0.97\n", "の 1 行目に数が 2 つ以上あります"},
        {"0.1\n-0.2, 0.97\n1\n", "の 2 行目に数が 2 つ以上あります"},
        {"0.1\n-0.2 0.97\n1\n", "の 2 行目に数が 2 つ以上あります"},
        {"0.1\n-0.2\n", "は 2 行しかありません"},
        {"", "は 0 行しかありません"},
        {"\n0.1\n0.97\n", "の 1 行目が空です。その値は 0 と読まれます"},
        {"0.1\n \r\n0.97\n", "の 2 行目が空です"},
        {"0.5abc\n0\n1\n", "の 1 行目「0.5abc」は数のあとに数でない文字が続きます"},
        {"0\n0\nz=1\n", "の 3 行目「z=1」は数ではありません。その値は 0 と読まれます"},
        {"1e308\n0\n1\n", "の 1 行目の値「1e308」は大きすぎて、光源方向の計算が溢れます"},
        {"0\n-1e101\n1\n", "の 2 行目の値「-1e101」は大きすぎて"},
        {"1e100\n0.1,\n1e-308\n", ""},  // large, a separator and tiny are read as meant
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.Write("l" + std::to_string(n++) + ".light.tev", c.text);
        const std::vector<std::string> warnings = batch::LightFileWarnings({path});
        if (c.warning.empty()) {
            // The message is evaluated only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        // rfind at position 0 tests for a prefix, so a case may give just the start of its
        // sentence.
        EXPECT_EQ(warnings[0].rfind("光源ファイル「" + path + "」" + c.warning, 0), 0u)
            << warnings[0];
    }
    // A file that does not exist yields no warning here.
    EXPECT_TRUE(batch::LightFileWarnings({dir.File("missing.light.tev")}).empty());
}

TEST(LightFileWarnings, AreWholeSentencesInEnglish) {
    testing::TempDir dir;
    const std::string path = dir.Write("l.light.tev", "0.1\n0.5abc\n1\n");
    // The texts are made while English is set; Japanese returns before the comparison, because the
    // other tests expect Japanese.
    SetUiLanguage(Language::English);
    const std::vector<std::string> warnings = batch::LightFileWarnings({path});
    SetUiLanguage(Language::Japanese);
    EXPECT_EQ(warnings, std::vector<std::string>{"The light file \"" + path +
                                                 "\", line 2: \"0.5abc\" goes on after its "
                                                 "number with text that is not one. Only the "
                                                 "number is read"});
}

}  // namespace
}  // namespace tevra
