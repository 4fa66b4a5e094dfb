/*
 * Checks the Japanese texts that explain why a list of file names was refused as an input set. Set
 * builds plain path strings, with no files behind them, and both tests pass them with width 640,
 * height 480 and a range of 3 to 10 files of each kind. An empty result stands for a selection
 * that is taken.
 */
#include "commands/selection_report.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

// Images and lights are both numbered from 0 but counted separately, so Set(3, 4) gives images 0
// to 2 and lights 0 to 3, leaving light 3 without an image.
std::vector<std::string> Set(int images, int lights) {
    std::vector<std::string> paths;
    for (int i = 0; i < images; ++i)
        paths.push_back("/d/s." + std::to_string(i) + ".640.480.uchar.img.tev");
    for (int i = 0; i < lights; ++i) paths.push_back("/d/s." + std::to_string(i) + ".light.tev");
    return paths;
}

TEST(SelectionReportTest, TellsCountsIgnoredAndInvalidNames) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::string> parts;  // empty: the selection is taken
    };
    auto plus = [](std::vector<std::string> paths, const std::string& extra) {
        paths.push_back(extra);
        return paths;
    };
    const Case cases[] = {
        {"complete set", Set(3, 3), {}},
        {"ten pairs", Set(10, 10), {}},
        {"an ignored file does not matter", plus(Set(3, 3), "/d/notes.txt"), {}},
        {"counts differ",
         Set(3, 4),
         {"画像ファイル 3 個、光源ファイル 4 個を認識しました", "3〜10 個"}},
        {"too few", Set(2, 2), {"画像ファイル 2 個、光源ファイル 2 個"}},
        {"wrong width is ignored",
         plus(Set(3, 2), "/d/s.2.320.480.uchar.img.tev"),
         {"画像ファイル 3 個、光源ファイル 2 個",
          "見なさなかったファイル:\n  /d/s.2.320.480.uchar.img.tev"}},
        {"wrong height invalidates",
         plus(Set(3, 3), "/d/s.3.640.240.uchar.img.tev"),
         {"無効にするファイル", "  /d/s.3.640.240.uchar.img.tev"}},
        {"indices that do not meet",
         {"/d/s.0.640.480.uchar.img.tev", "/d/s.1.640.480.uchar.img.tev",
          "/d/s.2.640.480.uchar.img.tev", "/d/s.3.light.tev", "/d/s.4.light.tev",
          "/d/s.5.light.tev"},
         {"番号のそろった画像と光源の組は 0 組だけです（3 組以上必要です）"}},
    };
    for (const Case& c : cases) {
        const std::string text = ExplainRejectedSelection(c.paths, 640, 480, 3, 10);
        // With no parts the loop below checks nothing, so an accepted selection needs this exact
        // comparison.
        if (c.parts.empty()) {
            EXPECT_EQ(text, "") << c.name;
        }
        // Each part is searched for on its own; their order and the text between them are left
        // open.
        for (const std::string& part : c.parts)
            EXPECT_NE(text.find(part), std::string::npos) << c.name << "\n" << text;
    }
}

TEST(SelectionReportTest, RefusedLineNamesTheFilesOnOneLine) {
    std::vector<std::string> paths = Set(3, 3);
    // This name has no index before the size, and the expected line lists it with the files that
    // invalidate the selection.
    paths.push_back("/data/run/s.640.480.gtnormal.tev");
    paths.push_back("/data/run/s.3.640.240.uchar.img.tev");
    paths.push_back("/data/run/notes.txt");
    const std::string line = RefusedSelectionLine(paths, 640, 480, 3, 10);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The files that invalidate the selection first, by name and in order, then the ignored one,
    // then the counts.
    EXPECT_EQ(
        line,
        "開けませんでした: s.640.480.gtnormal.tev, s.3.640.240.uchar.img.tev "
        "が選択全体を無効にします（番号が 0〜9 の範囲にないか、縦のサイズが 480 でない画像）。"
        "notes.txt は画像とも光源とも見なしませんでした。入力ファイルの組になりません。"
        "画像ファイル 3 個、光源ファイル 3 個を認識しました（どちらも 3〜10 "
        "個で、同じ数でなければなりません）。");
    // The one-line form drops the folders, while the longer report above is expected to show full
    // paths.
    EXPECT_EQ(line.find("/data/run"), std::string::npos) << line;
    EXPECT_EQ(RefusedSelectionLine(Set(3, 3), 640, 480, 3, 10), "");
}

}  // namespace
}  // namespace tevra
