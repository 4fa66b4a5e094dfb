#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "output/save_series.h"
#include "support/recording_window.h"
#include "workspace/file_error.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

using testing::RecordingWindow;

constexpr const char* kPictureFilter = "画像ファイル (*.bmp)|*.bmp|全てのファイル (*.*)|*.*||";
constexpr const char* kNormalFilter = "透明Tevraファイル (*.tev)|*.tev|全てのファイル (*.*)|*.*||";
constexpr const char* kRenderTitle = "レンダリング画像ファイルを保存します";

// The dialogs of the series as they should appear: the eight kinds twice, the normal files,
// the rendered pictures.
std::vector<SaveDialogRequest> ExpectedDialogs(const std::string& size, int pairs) {
    const std::pair<const char*, const char*> kinds[] = {
        {"albedo", "アルベド画像ファイルを保存します"},
        {"zenith", "天頂角θ画像ファイルを保存します"},
        {"azimuth", "方位角φ画像ファイルを保存します"},
        {"needle", "ニードルマップ画像ファイルを保存します"},
        {"albedonew", "更新されたアルベド画像ファイルを保存します"},
        {"zenithnew", "更新された天頂角θ画像ファイルを保存します"},
        {"azimuthnew", "更新された方位角φ画像ファイルを保存します"},
        {"needlenew", "更新されたニードルマップ画像ファイルを保存します"},
    };
    std::vector<SaveDialogRequest> dialogs;
    for (const char* word : {"color", "gray"})
        for (const auto& [part, title] : kinds)
            dialogs.push_back({title, kPictureFilter, "bmp",
                               std::string("tevradata-") + part + "-" + word + ".bmp"});
    dialogs.push_back(
        {"法線ファイルを保存します", kNormalFilter, "tev", "tevradata." + size + ".normal.tev"});
    dialogs.push_back({"更新された法線ファイルを保存します", kNormalFilter, "tev",
                       "tevradata-new." + size + ".normal.tev"});
    for (int i = 0; i < pairs; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        dialogs.push_back(
            {kRenderTitle, kPictureFilter, "bmp", "tevradata-render-" + number + ".bmp"});
    }
    return dialogs;
}

TEST(SaveSeriesTest, DialogsInOrderWithNamesTitlesFiltersAndExtensions) {
    struct Case {
        int width;
        int height;
        int pairs;
    };
    for (const Case c : {Case{640, 480, 0}, Case{8, 6, 10}, Case{8, 6, 3}}) {
        RecordingWindow window;
        CTevraView view(window, c.width, c.height);
        view.m_pairCount = c.pairs;
        view.OnSaveResults();  // no scripted answers: every dialog is cancelled

        const auto expected =
            ExpectedDialogs(std::to_string(c.width) + "." + std::to_string(c.height), c.pairs);
        ASSERT_EQ(window.saveRequests.size(), 18u + static_cast<unsigned>(c.pairs));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const SaveDialogRequest& got = window.saveRequests[i];
            EXPECT_EQ(got.proposedName, expected[i].proposedName) << "dialog " << i;
            EXPECT_EQ(got.title, expected[i].title) << "dialog " << i;
            EXPECT_EQ(got.filter, expected[i].filter) << "dialog " << i;
            EXPECT_EQ(got.defaultExtension, expected[i].defaultExtension) << "dialog " << i;
        }
    }
}

// A view in a state that the series must give back: grey display of the rendering of pair 2,
// with a display picture that no rebuild would produce.
struct ShownState {
    explicit ShownState(CTevraView& view) {
        view.m_pairCount = 4;
        view.m_displayMode = view.MODE_RENDER;
        view.m_imageIndex = 2;
        view.m_colorDisplay = false;
        std::fill(view.m_displayBits.begin(), view.m_displayBits.end(), 7);
    }
};

void ExpectStateKept(const CTevraView& view) {
    EXPECT_EQ(view.m_displayMode, view.MODE_RENDER);
    EXPECT_EQ(view.m_imageIndex, 2);
    EXPECT_FALSE(view.m_colorDisplay);
    EXPECT_EQ(view.m_baseName, "tevradata");
    EXPECT_EQ(view.m_pairCount, 4);
}

TEST(SaveSeriesTest, CancellingEveryDialogWritesAndChangesNothing) {
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    ShownState shown(view);
    const auto readyBefore = view.m_modeReady;
    int writes = 0;
    const auto outcome = RunSaveSeries(
        view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
        [&](CTevraView&, const SaveStep&, const std::string&) { ++writes; });

    EXPECT_EQ(window.saveRequests.size(), 22u);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(outcome.writtenPaths.empty());
    EXPECT_FALSE(outcome.failed);
    ExpectStateKept(view);
    EXPECT_EQ(view.m_modeReady, readyBefore);
    EXPECT_EQ(view.m_displayBits, std::vector<std::uint8_t>(view.m_displayBits.size(), 7));
    EXPECT_TRUE(window.invalidations.empty());
    EXPECT_TRUE(window.messages.empty());
}

// What the view held when a file was written.
struct Written {
    std::string path;
    SaveStep::Kind kind;
    int mode;
    bool color;
    int imageIndex;
    int resultId;
};

TEST(SaveSeriesTest, EachFileIsWrittenFromItsDisplayStateAndTheStateComesBack) {
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    ShownState shown(view);
    for (int i = 0; i < 22; ++i) window.saveAnswers.push_back("/out/" + std::to_string(i));
    std::vector<Written> written;
    const auto outcome = RunSaveSeries(
        view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
        [&](CTevraView& v, const SaveStep& step, const std::string& path) {
            WriteSaveStep(v, step, path);  // the real state change; the stub writers write nothing
            written.push_back({path, step.kind, v.m_displayMode, v.m_colorDisplay, v.m_imageIndex,
                               step.resultId});
        });

    ASSERT_EQ(written.size(), 22u);
    EXPECT_EQ(outcome.writtenPaths.size(), 22u);
    const int passModes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i].kind, SaveStep::Kind::Picture);
        EXPECT_EQ(written[i].mode, passModes[i % 8]);
        EXPECT_EQ(written[i].color, i < 8);
        EXPECT_EQ(written[i].imageIndex, 2);  // pictures of the passes keep the current pair
    }
    EXPECT_EQ(written[16].kind, SaveStep::Kind::NormalFile);
    EXPECT_EQ(written[16].resultId, view.MODE_NORMAL);
    EXPECT_EQ(written[17].kind, SaveStep::Kind::NormalFile);
    EXPECT_EQ(written[17].resultId, view.MODE_NORMAL_NEW);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Written& w = written[18 + i];
        EXPECT_EQ(w.mode, view.MODE_RENDER);
        EXPECT_TRUE(w.color);  // in colour although grey was shown
        EXPECT_EQ(w.imageIndex, i);
        EXPECT_EQ(w.path, "/out/" + std::to_string(18 + i));
    }

    ExpectStateKept(view);
    // The window shows the picture of the restored state again, not the last one written.
    std::vector<std::uint8_t> restored = view.m_displayBits;
    view.UpdateDisplayBits();
    EXPECT_EQ(view.m_displayBits, restored);
    EXPECT_EQ(window.invalidations.size(), 1u);
    EXPECT_TRUE(window.messages.empty());
}

TEST(SaveSeriesTest, FailedWriteRestoresStateReportsTheFileAndEndsTheSeries) {
    struct Case {
        const char* name;
        void (*fail)(const std::string& path);
        std::string message;
    };
    const Case cases[] = {
        {"file error", [](const std::string& p) { throw FileError(p, "書けません"); },
         "ファイル「/out/2」: 書けません"},
        {"memory", [](const std::string&) { throw std::bad_alloc(); },
         "ファイル「/out/2」: メモリが足りません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        CTevraView view(window, 8, 6);
        ShownState shown(view);
        for (int i = 0; i < 22; ++i) window.saveAnswers.push_back("/out/" + std::to_string(i));
        const auto outcome = RunSaveSeries(
            view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
            [&](CTevraView& v, const SaveStep& step, const std::string& path) {
                WriteSaveStep(v, step, path);
                if (path == "/out/2") {
                    // The message comes after the state is back.
                    EXPECT_TRUE(window.messages.empty());
                    c.fail(path);
                }
            });

        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.writtenPaths, (std::vector<std::string>{"/out/0", "/out/1"}));
        EXPECT_EQ(window.saveRequests.size(), 3u);  // no dialog after the failure
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].text, c.message);
        EXPECT_EQ(window.messages[0].kind, MessageKind::Error);
        ExpectStateKept(view);
        EXPECT_EQ(window.invalidations.size(), 1u);
    }
}

TEST(SaveSeriesTest, ResultExistsFollowsTheReadyFlags) {
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    view.m_pairCount = 3;
    view.m_modeReady[view.MODE_ALBEDO] = 1;
    view.m_modeReady[view.MODE_NORMAL] = 1;
    std::vector<std::string> existing;
    for (const SaveStep& step : SaveSeriesSteps(view))
        if (SaveStepResultExists(view, step)) existing.push_back(step.request.proposedName);
    EXPECT_EQ(existing,
              (std::vector<std::string>{"tevradata-albedo-color.bmp", "tevradata-albedo-gray.bmp",
                                        "tevradata.8.6.normal.tev"}));
}

}  // namespace
}  // namespace tevra
