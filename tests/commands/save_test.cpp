/*
 * Checks the series of save dialogs of a CTevraView: what is asked, what is written, and that the
 * view comes back as it was. Most tests give RunSaveSeries one callback that answers a step's
 * dialog from a RecordingWindow and one that writes the step, usually WriteSaveStep with a probe
 * around it; others go through OnSaveResults or leave the writing to the default. The order is 16
 * result pictures, 2 normal files, then one rendering per pair, so four pairs make 22 steps.
 * Written files take their final names only when the series ends or fails, and the view's display
 * state is restored before a failure is reported.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/save_series.h"
#include "io/formats/bmp_file.h"
#include "io/formats/file_error.h"
#include "support/files.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::RecordingWindow;
using testing::TempDir;

// Headers of 54 bytes and six rows. A row of 8 × 3 = 24 bytes is already a multiple of four, as
// BMP rows must be, so no padding is added: 198 bytes in all.
constexpr std::uintmax_t kBmpSize = 54 + 24 * 6;  // 8 × 6: rows of 24 bytes
// 24 bytes for each pixel, the size of three doubles: 24 × 48 = 1152 bytes, with no header.
constexpr std::uintmax_t kNormalSize = 24 * 8 * 6;

// Each filter is a list of label and pattern pairs parted by bars and closed by two. The tests
// compare the strings exactly.
constexpr const char* kPictureFilter = "画像ファイル (*.bmp)|*.bmp|全てのファイル (*.*)|*.*||";
constexpr const char* kNormalFilter = "透明Tevraファイル (*.tev)|*.tev|全てのファイル (*.*)|*.*||";
constexpr const char* kRenderTitle = "レンダリング画像ファイルを保存します";

// The dialogs of the series as they should appear: the eight kinds twice, the normal files,
// the rendered pictures.
std::vector<SaveDialogRequest> ExpectedDialogs(const std::string& size, int pairs) {
    // The order matters: a later test expects these kinds to be written under display modes 1 to 8
    // in the same sequence.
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
    // The word is the outer loop, so the eight colour pictures come first and the eight grey ones
    // after them.
    for (const char* word : {"color", "gray"})
        for (const auto& [part, title] : kinds)
            dialogs.push_back({title, kPictureFilter, "bmp",
                               std::string("tevradata-") + part + "-" + word + ".bmp"});
    dialogs.push_back(
        {"法線ファイルを保存します", kNormalFilter, "tev", "tevradata." + size + ".normal.tev"});
    // Here "-new" joins the base name ahead of the size, while the pictures carry "new" at the end
    // of the kind, as in "albedonew".
    dialogs.push_back({"更新された法線ファイルを保存します", kNormalFilter, "tev",
                       "tevradata-new." + size + ".normal.tev"});
    for (int i = 0; i < pairs; ++i) {
        // Two digits at least, so pair 3 is "03" and the names sort in pair order.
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
    // No pairs leaves the 18 fixed dialogs alone, ten pairs gives 28. The two sizes show that the
    // normal file names follow the view's own size.
    for (const Case c : {Case{640, 480, 0}, Case{8, 6, 10}, Case{8, 6, 3}}) {
        RecordingWindow window;
        CTevraView view(window, c.width, c.height);
        view.m_pairCount = c.pairs;
        view.OnSaveResults();  // no scripted answers: every dialog is cancelled

        const auto expected =
            ExpectedDialogs(std::to_string(c.width) + "." + std::to_string(c.height), c.pairs);
        // The lengths are settled first, because the loop indexes the requests by the positions of
        // the expected list.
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
    // Acts only on construction. Nothing is undone when the object goes away, so whatever is found
    // afterwards is the work of the series. The value 7 in every display byte makes a rebuild
    // visible.
    explicit ShownState(CTevraView& view) {
        view.m_pairCount = 4;
        view.m_displayMode = view.MODE_RENDER;
        view.m_imageIndex = 2;
        view.m_colorDisplay = false;
        std::fill(view.m_displayBits.begin(), view.m_displayBits.end(), 7);
    }
};

// Looks for the values ShownState set, plus the base name. The display bytes are left out, because
// a series that wrote something rebuilds them and the 7s are then gone.
void ExpectStateKept(const CTevraView& view) {
    EXPECT_EQ(view.m_displayMode, view.MODE_RENDER);
    EXPECT_EQ(view.m_imageIndex, 2);
    EXPECT_FALSE(view.m_colorDisplay);
    EXPECT_EQ(view.m_baseName, "tevradata");
    EXPECT_EQ(view.m_pairCount, 4);
}

// A cancelled dialog must cost nothing: no write, no rebuild of the display, no redraw. The series
// still goes on to the next dialog after each cancel.
TEST(SaveSeriesTest, CancellingEveryDialogWritesAndChangesNothing) {
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    ShownState shown(view);
    const auto readyBefore = view.m_modeReady;
    int writes = 0;
    const auto outcome = RunSaveSeries(
        view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
        [&](CTevraView&, const SaveStep&, const std::string&,
            const SavePicture*) -> std::unique_ptr<AtomicFileWriter> {
            // Counts calls that should not happen; the null result is there only to satisfy the
            // return type.
            ++writes;
            return nullptr;
        });

    // 16 pictures + 2 normal files + 4 renderings.
    EXPECT_EQ(window.saveRequests.size(), 22u);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(outcome.writtenPaths.empty());
    EXPECT_FALSE(outcome.failed);
    ExpectStateKept(view);
    EXPECT_EQ(view.m_modeReady, readyBefore);
    // The 7s are still there, so the display picture was not rebuilt even once.
    EXPECT_EQ(view.m_displayBits, std::vector<std::uint8_t>(view.m_displayBits.size(), 7));
    EXPECT_TRUE(window.invalidations.empty());
    EXPECT_TRUE(window.messages.empty());
}

// What the view held when a file was written.
struct Written {
    std::string path;
    SaveStep::Kind kind;
    // Mode, colour and index are taken from the view at the time of writing, so they show what the
    // series had set up. The kind and resultId come from the step itself.
    int mode;
    bool color;
    int imageIndex;
    int resultId;
};

TEST(SaveSeriesTest, EachFileIsWrittenFromItsDisplayStateAndTheStateComesBack) {
    TempDir folder;
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    ShownState shown(view);
    // Each file is named after its step number, so a path alone tells which step wrote it.
    for (int i = 0; i < 22; ++i) window.saveAnswers.push_back(folder.File(std::to_string(i)));
    std::vector<Written> written;
    const auto outcome = RunSaveSeries(
        view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
        [&](CTevraView& v, const SaveStep& step, const std::string& path,
            const SavePicture* built) {
            // The real writer runs first and the record is made after it, while the series still
            // has the step's state in the view.
            auto file = WriteSaveStep(v, step, path, built);
            written.push_back({path, step.kind, v.m_displayMode, v.m_colorDisplay, v.m_imageIndex,
                               step.resultId});
            return file;
        });

    ASSERT_EQ(written.size(), 22u);
    EXPECT_EQ(outcome.writtenPaths.size(), 22u);
    // The modes of the eight kinds in dialog order. Step 11, for example, is 11 % 8 = 3, so mode
    // 4, and in grey because 11 is not below 8.
    const int passModes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i].kind, SaveStep::Kind::Picture);
        EXPECT_EQ(written[i].mode, passModes[i % 8]);
        EXPECT_EQ(written[i].color, i < 8);
        EXPECT_EQ(written[i].imageIndex, 2);  // pictures of the passes keep the current pair
        EXPECT_EQ(fs::file_size(written[i].path), kBmpSize);
    }
    // For the two normal files the step's resultId tells the results apart; the display mode is
    // not checked for them.
    EXPECT_EQ(written[16].kind, SaveStep::Kind::NormalFile);
    EXPECT_EQ(written[16].resultId, view.MODE_NORMAL);
    EXPECT_EQ(written[17].kind, SaveStep::Kind::NormalFile);
    EXPECT_EQ(written[17].resultId, view.MODE_NORMAL_NEW);
    EXPECT_EQ(fs::file_size(written[17].path), kNormalSize);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The renderings follow the 18 fixed steps, so pair 2 is step 20 and its file is "20".
        const Written& w = written[18 + i];
        EXPECT_EQ(w.mode, view.MODE_RENDER);
        EXPECT_TRUE(w.color);  // in colour although grey was shown
        EXPECT_EQ(w.imageIndex, i);
        EXPECT_EQ(w.path, folder.File(std::to_string(18 + i)));
    }

    ExpectStateKept(view);
    // The window shows the picture of the restored state again, not the last one written.
    std::vector<std::uint8_t> restored = view.m_displayBits;
    // A rebuild from the restored state must give the same bytes. Had the series left its last
    // rendering in the buffer, this call would change them.
    view.UpdateDisplayBits();
    EXPECT_EQ(view.m_displayBits, restored);
    // One redraw for the whole series, not one for each of the 22 files.
    EXPECT_EQ(window.invalidations.size(), 1u);
    EXPECT_TRUE(window.messages.empty());
}

TEST(SaveSeriesTest, FailedWriteRestoresStateReportsTheFileAndEndsTheSeries) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*fail)(const std::string& path);
        std::string cause;
    };
    // A file error brings its own text, while running out of memory gets one from the series. Both
    // end up in the same message form with the file's path in front.
    const Case cases[] = {
        {"file error", [](const std::string& p) { throw FileError(p, "書けません"); },
         "書けません"},
        {"memory", [](const std::string&) { throw std::bad_alloc(); }, "メモリが足りません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        RecordingWindow window;
        CTevraView view(window, 8, 6);
        ShownState shown(view);
        for (int i = 0; i < 22; ++i) window.saveAnswers.push_back(folder.File(std::to_string(i)));
        const auto outcome = RunSaveSeries(
            view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
            [&](CTevraView& v, const SaveStep& step, const std::string& path,
                const SavePicture* built) {
                // The step is written in full before the failure is thrown. Its writer is
                // therefore destroyed while the exception passes, and the folder check at the end
                // shows that it leaves nothing behind.
                auto file = WriteSaveStep(v, step, path, built);
                if (path == folder.File("2")) {
                    // The message comes after the state is back.
                    EXPECT_TRUE(window.messages.empty());
                    c.fail(path);
                }
                return file;
            });

        EXPECT_TRUE(outcome.failed);
        // Steps 0 and 1 count as written although the series failed: a failure keeps the files
        // completed before it.
        EXPECT_EQ(outcome.writtenPaths,
                  (std::vector<std::string>{folder.File("0"), folder.File("1")}));
        // Dialogs 0, 1 and 2. Each dialog comes just before its own write, so a failure at step 2
        // means step 3 is not asked for.
        EXPECT_EQ(window.saveRequests.size(), 3u);  // no dialog after the failure
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].text, "ファイル「" + folder.File("2") + "」: " + c.cause);
        EXPECT_EQ(window.messages[0].kind, MessageKind::Error);
        ExpectStateKept(view);
        // The failure path redraws too, because the earlier steps had changed the display picture.
        EXPECT_EQ(window.invalidations.size(), 1u);
        // The files before the failure are in place; nothing else is left behind.
        EXPECT_EQ(testing::FileNames(folder.Path().string()), (std::set<std::string>{"0", "1"}));
    }
}

TEST(SaveSeriesTest, AnErrorThatIsNoFileFailureGoesOnOnceTheFilesBeforeItAreInPlace) {
    TempDir folder;
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    ShownState shown(view);
    for (int i = 0; i < 22; ++i) window.saveAnswers.push_back(folder.File(std::to_string(i)));
    // A logic_error is not turned into a message but passes through to the caller. Before it
    // leaves, the files of steps 0 and 1 get their names and the view gets its state back.
    EXPECT_THROW(RunSaveSeries(
                     view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
                     [&](CTevraView& v, const SaveStep& step, const std::string& path,
                         const SavePicture* built) {
                         // Thrown before anything is written for step 2, so that step has no file
                         // to clean up.
                         if (path == folder.File("2")) throw std::logic_error("a fault");
                         return WriteSaveStep(v, step, path, built);
                     }),
                 std::logic_error);
    EXPECT_EQ(testing::FileNames(folder.Path().string()), (std::set<std::string>{"0", "1"}));
    // No message box: reporting this error is left to whoever catches it.
    EXPECT_TRUE(window.messages.empty());
    ExpectStateKept(view);
    EXPECT_EQ(window.invalidations.size(), 1u);
}

TEST(SaveSeriesTest, FilesAreInPlaceOnlyAtTheEndAndAFailedRenameIsReportedLikeAFailedWrite) {
    TempDir folder;
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    ShownState shown(view);
    for (int i = 0; i < 22; ++i) window.saveAnswers.push_back(folder.File(std::to_string(i)));
    const auto outcome = RunSaveSeries(
        view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); },
        [&](CTevraView& v, const SaveStep& step, const std::string& path,
            const SavePicture* built) {
            // No file of the series is in place before all are written.
            EXPECT_EQ(testing::FileNames(folder.Path().string()).count("0"), 0u) << path;
            // By step 3 the content of step 2 is written but does not have its final name yet. The
            // inner folder keeps the target from being empty, so a rename cannot take its place.
            if (path == folder.File("3")) {
                // The target of step 2 becomes a folder that a file cannot replace.
                fs::create_directories(folder.File("2") + "/inside");
            }
            return WriteSaveStep(v, step, path, built);
        });

    EXPECT_TRUE(outcome.failed);
    // The renames run in step order and stop at the one that fails, so 0 and 1 are in place and
    // steps 3 to 21 are not.
    EXPECT_EQ(outcome.writtenPaths, (std::vector<std::string>{folder.File("0"), folder.File("1")}));
    // All 22 dialogs were answered, because this failure shows only after the last write. A failed
    // write would have stopped the dialogs early.
    EXPECT_EQ(window.saveRequests.size(), 22u);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text.rfind("ファイル「" + folder.File("2") + "」: ", 0), 0u)
        << window.messages[0].text;
    ExpectStateKept(view);
    EXPECT_EQ(window.invalidations.size(), 1u);
    // The "2" is the folder made above. The names show that the unplaced files of the later steps
    // left nothing behind, not even under temporary names.
    EXPECT_EQ(testing::FileNames(folder.Path().string()), (std::set<std::string>{"0", "1", "2"}));
    EXPECT_EQ(fs::file_size(folder.File("1")), kBmpSize);
    EXPECT_TRUE(fs::is_directory(folder.File("2")));
}

// A BMP read back by an independent reader: RGB bytes, rows from the top.
std::vector<std::uint8_t> DecodeBmp(const std::string& path, int width, int height) {
    const std::string bytes = testing::ReadFile(path);
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, so the result has 3 bytes
    // for each pixel.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    // A file that cannot be decoded or has another size gives an empty result, which differs from
    // any expected picture and fails the comparison. Freeing a null pointer does nothing, so both
    // cases share the branch.
    if (data == nullptr || w != width || h != height) {
        stbi_image_free(data);
        return {};
    }
    // Copied out before the free below, since the buffer belongs to stb.
    std::vector<std::uint8_t> rgb(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return rgb;
}

// A picture of one colour in the layout DecodeBmp returns, so the two can be compared directly.
std::vector<std::uint8_t> Uniform(int pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < pixels; ++i) rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

TEST(SaveCommandTest, WritesEachResultAsShownAndRendersInColour) {
    TempDir folder;
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    // A refined flat surface of one colour under three lights of different strength; only the
    // refined albedo and the rendering exist. Grey display of the shading is on.
    view.m_pairCount = 3;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y) {
            view.m_albedoNew[x][y] = Vec3{{200.0, 120.0, 40.0}};
            view.m_normalNew[x][y] = Vec3{{0.0, 0.0, 1.0}};
        }
    // With the normal straight up, the dot product is just the light's third component: 0.5, 0.75
    // and 1.0. The colour (200, 120, 40) should therefore render as (100, 60, 20), (150, 90, 30)
    // and itself.
    for (int i = 0; i < 3; ++i) view.m_lights[i] = Vec3{{0.0, 0.0, 0.5 + 0.25 * i}};
    view.m_modeReady[view.MODE_SHADING] = 1;
    view.m_modeReady[view.MODE_ALBEDO_NEW] = 1;
    view.m_modeReady[view.MODE_RENDER] = 1;
    view.m_colorDisplay = false;
    view.m_imageIndex = 1;
    // Each dialog is answered with its own proposed name, so the files can be found by name below.
    // The steps are listed after the pair count is set, because it decides how many renderings
    // there are.
    for (const SaveStep& step : SaveSeriesSteps(view))
        window.saveAnswers.push_back(folder.File(step.request.proposedName));

    view.OnSaveResults();

    EXPECT_TRUE(window.messages.empty());
    const auto read = [&](const std::string& name) {
        return DecodeBmp(folder.File("tevradata" + name + ".bmp"), 8, 6);
    };
    const auto black = Uniform(48, 0, 0, 0);
    EXPECT_EQ(read("-albedonew-color"), Uniform(48, 200, 120, 40));
    // (200 + 2 × 120 + 40) / 4 = 120.
    EXPECT_EQ(read("-albedonew-gray"), Uniform(48, 120, 120, 120));  // (r + 2g + b) / 4
    // Results that do not exist are written black, at full size.
    EXPECT_EQ(read("-albedo-color"), black);
    // The ready flag of this result was not set, so its dialog still appears and a black picture
    // is written.
    EXPECT_EQ(read("-needlenew-gray"), black);
    EXPECT_EQ(fs::file_size(folder.File("tevradata-zenith-gray.bmp")), 198u);  // 54 + 24 × 6
    EXPECT_EQ(fs::file_size(folder.File("tevradata.8.6.normal.tev")), 8u * 6 * 24);
    // Each rendering under its own pair's light, in colour.
    EXPECT_EQ(read("-render-00"), Uniform(48, 100, 60, 20));
    EXPECT_EQ(read("-render-01"), Uniform(48, 150, 90, 30));
    EXPECT_EQ(read("-render-02"), Uniform(48, 200, 120, 40));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++files;
    // 16 pictures + 2 normal files + 3 renderings. Counting every entry also catches a temporary
    // file that was left over.
    EXPECT_EQ(files, 21u);

    // Back to the grey shading of pair 1, and showing it.
    EXPECT_FALSE(view.m_colorDisplay);
    EXPECT_EQ(view.m_displayMode, view.MODE_SHADING);
    EXPECT_EQ(view.m_imageIndex, 1);
    // Rebuilding from the restored state must change nothing, which shows that the buffer already
    // held the grey shading.
    const std::vector<std::uint8_t> shown = view.m_displayBits;
    view.UpdateDisplayBits();
    EXPECT_EQ(view.m_displayBits, shown);
}

TEST(SaveCommandTest, WriterFailureIsReportedByFileAndEndsTheSeries) {
    TempDir folder;
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    ShownState shown(view);
    // The folder "missing" is not created, so the writer itself fails here instead of a throw
    // planted by the test.
    const std::string path = folder.File("missing/tevradata-albedo-color.bmp");
    // The first dialog is cancelled, the second gets the path that fails, and the third answer
    // must stay unused.
    window.saveAnswers = {std::nullopt, path, folder.File("never")};

    view.OnSaveResults();

    // Cancelling passes on to the next dialog, while a failed write ends the series: two requests,
    // not one and not three.
    EXPECT_EQ(window.saveRequests.size(), 2u);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(window.messages[0].text.rfind("ファイル「" + path + "」: ", 0), 0u)
        << window.messages[0].text;
    ExpectStateKept(view);
    EXPECT_FALSE(fs::exists(folder.File("never")));
}

// A view of an awkward size (rows padded, a last block of rows cut short) with every result of
// varied values, out-of-range and NaN ones among them, and swapped channel and component
// indices.
void FillVariedResults(CTevraView& view) {
    // The fixed seed matters: two views of the same size get the same values, and the comparison
    // of a saved series with a second view rests on that. Braced lists are evaluated from left to
    // right, so the draws keep their order.
    std::mt19937 rng(5);
    // Components run past ±1 and levels below 0 and above 255, so clamping is exercised all over
    // the picture.
    std::uniform_real_distribution<double> unit(-1.2, 1.2), level(-20.0, 300.0);
    view.m_pairCount = 3;
    for (int x = 0; x < view.m_width; ++x)
        for (int y = 0; y < view.m_height; ++y) {
            for (Vec3Map* map : {&view.m_normal, &view.m_normalNew})
                (*map)[x][y] = Vec3{{unit(rng), unit(rng), unit(rng)}};
            for (Vec3Map* map : {&view.m_albedo, &view.m_albedoNew})
                (*map)[x][y] = Vec3{{level(rng), level(rng), level(rng)}};
        }
    // These two pixels are fixed, so the view must have at least 6 columns and 7 rows.
    view.m_normal[3][4] = Vec3{{std::nan(""), 0.5, std::nan("")}};
    view.m_albedoNew[5][6] = Vec3{{std::nan(""), 1e300, -1e300}};
    for (int i = 0; i < 3; ++i) view.m_lights[i] = Vec3{{0.3 * i - 0.2, 0.1, 0.9}};
    view.m_redIndex = 2;
    view.m_blueIndex = 0;
    view.m_xIndex = 1;
    view.m_yIndex = 0;
    // With every flag set, no picture falls back to black and each one depends on the values
    // above.
    for (int id = 0; id < view.m_modeReadyCount; ++id) view.m_modeReady[id] = 1;
}

// Every picture of the series is its display picture encoded (what ShowSaveStep builds), on any
// thread count, and the needle and rendered pictures are left as the last of their steps drew
// them.
TEST(SaveSeriesTest, EveryPictureIsItsDisplayPictureEncodedOnAnyThreadCount) {
    for (const int threads : {1, 3, 0}) {
        SCOPED_TRACE(threads);
        TempDir folder;
        RecordingWindow window;
        // A row is 37 × 3 = 111 bytes and is padded to 112, so a mistake in the padding would
        // show.
        CTevraView view(window, 37, 70);
        FillVariedResults(view);
        view.m_threadCount = threads;
        const std::vector<SaveStep> steps = SaveSeriesSteps(view);
        for (std::size_t i = 0; i < steps.size(); ++i)
            window.saveAnswers.push_back(folder.File(std::to_string(i)));
        // No writer is passed, so the series uses its own, which is the path under test.
        const auto outcome =
            RunSaveSeries(view, [&](const SaveStep& s) { return window.RunSaveDialog(s.request); });
        ASSERT_EQ(outcome.writtenPaths.size(), steps.size());
        ASSERT_TRUE(window.messages.empty());
        // Taken right after the series, before anything else could draw into these images.
        const PixelMap8 needle = view.m_needleImage, render = view.m_renderImage;

        // The reference view has the same data and shows one step at a time, without the series.
        // It keeps its thread count as constructed, so each setting is held against the same
        // reference.
        CTevraView shown(window, 37, 70);
        FillVariedResults(shown);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Normal files have no display picture. The index still counts them, so file names and
            // step numbers stay in line.
            if (steps[i].kind != SaveStep::Kind::Picture) continue;
            SCOPED_TRACE(steps[i].request.proposedName);
            ShowSaveStep(shown, steps[i]);
            const std::vector<std::uint8_t> expected =
                EncodeDisplayBmp(shown.m_displayBits.data(), 37, 70);
            EXPECT_EQ(testing::ReadFile(folder.File(std::to_string(i))),
                      std::string(expected.begin(), expected.end()));
        }
        // The last steps shown were the updated needle map in grey and the last rendering.
        const auto same = [](const PixelMap8& a, const PixelMap8& b) {
            // Compares the three components of each pixel one by one, over the length of the first
            // map.
            return std::equal(a.Data(), a.Data() + a.Size(), b.Data(),
                              [](const PixelTriple& p, const PixelTriple& q) {
                                  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
                              });
        };
        // These are steps 15 and 20. The series may prepare pictures in another way, but must
        // leave both images as showing the steps in order does.
        EXPECT_TRUE(same(needle, shown.m_needleImage));
        EXPECT_TRUE(same(render, shown.m_renderImage));
    }
}

// One ready albedo flag covers both its colour and its grey picture. The three renderings are in
// the list of steps, but their flag is not set, so they do not count as existing.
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
