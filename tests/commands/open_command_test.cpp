/*
 * Checks how a selection of image and light files becomes the picture set of a CTevraView, with a
 * recording window in place of real dialogs. Each test writes generated scenes to a folder, passes
 * their paths through a scripted dialog answer or straight to OpenSelection, and compares the view
 * with the scene kept in memory. Scene pixels lie row by row while the view is indexed by column
 * first, hence [x][y] against (y * width + x) * 3 + c. Together the tests hold opening to all or
 * nothing: a refused or failed selection leaves the earlier set, a good one replaces it and zeroes
 * the slots beyond.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

// The dialog filter expected in the first test spells this size out as "*.8.6.", so a change here
// has to be made there too.
constexpr int kW = 8;
constexpr int kH = 6;

// A small generated scene written to a folder, loaded through the selection step.
struct LoadedScene : testing::WrittenScene {
    // The prefix starts the file names and is what the tests later expect as the view's base name.
    // The size has to match that of the view that opens the files.
    explicit LoadedScene(int lights, const std::string& prefix = "scene", int width = kW,
                         int height = kH)
        : WrittenScene({.width = width, .height = height, .lightCount = lights}, prefix) {}
};

TEST(OpenCommandTest, LoadsImagesLightsAndBaseName) {
    LoadedScene data(4);
    testing::RecordingWindow window;
    CTevraView view(window, kW, kH);
    // The answer is scripted before the command runs, because OnFileOpen asks for it at once.
    // Without one the dialog counts as cancelled.
    window.openAnswers.push_back(data.files.Selection());
    view.OnFileOpen();

    // An ASSERT, since the next lines read element 0.
    ASSERT_EQ(window.openRequests.size(), 1u);
    EXPECT_EQ(window.openRequests[0].title, "光源ファイルと画像ファイルを開きます");
    EXPECT_EQ(window.openRequests[0].filter,
              "読み込むべきファイル (*.*.8.6.uchar.img.tev;*.*.light.tev)|*.*.8.6.uchar.img.tev;"
              "*.*.light.tev|全てのTevraファイル (*.tev)|*.tev|全てのファイル (*.*)|*.*||");
    EXPECT_EQ(view.m_pairCount, 4);
    EXPECT_EQ(view.m_baseName, "scene");
    EXPECT_EQ(view.m_modeReady[0], 1);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(view.m_lights[slot][2], data.scene.lights[slot][2]);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(view.m_images[slot][x][y][c],
                              data.scene.images[slot][(y * kW + x) * 3 + c]);
    }
    // The pane counts pairs from one and pads each number to four columns.
    EXPECT_EQ(window.paneTexts.back(), "   1/   4");
    EXPECT_EQ(window.invalidations, std::vector<bool>{true});
    EXPECT_TRUE(window.messages.empty());
}

TEST(OpenCommandTest, CancelledOrRejectedSelectionChangesNothing) {
    LoadedScene data(3);
    testing::RecordingWindow window;
    CTevraView view(window, kW, kH);
    view.OnFileOpen();  // cancelled: no answer scripted
    std::vector<std::string> tooFew = data.files.Selection();
    // The selection ends with a light file, so dropping one path leaves 3 images and 2 lights, the
    // counts that the message names below.
    tooFew.pop_back();
    view.OpenSelection(tooFew);
    EXPECT_EQ(view.m_pairCount, 0);
    // The name a view has before anything was opened.
    EXPECT_EQ(view.m_baseName, "tevradata");
    EXPECT_EQ(view.m_modeReady[0], 0);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.paneTexts.empty());
    // Only the chosen selection, not the cancelled dialog, leaves a line in the message pane.
    ASSERT_EQ(window.messagePaneTexts.size(), 1u);
    // rfind with position 0 gives 0 only when the text starts with the phrase. What follows the
    // phrase is left open.
    EXPECT_EQ(
        window.messagePaneTexts[0].rfind(
            "開けませんでした: 入力ファイルの組になりません。画像ファイル 3 個、光源ファイル 2 個",
            0),
        0u)
        << window.messagePaneTexts[0];
}

TEST(OpenCommandTest, SelectionThatWouldLoseAFileIsRefusedAloud) {
    // Ten pairs and one more file: 21 stored entries, so the last pair's light would be lost.
    LoadedScene data(10);
    // The name has a dot, so the file takes a stored place: 10 × 2 + 1 = 21, one over the limit of
    // 20.
    const std::string notes = data.dir.Write("notes.txt", "x");
    std::vector<std::string> paths = data.files.Selection();
    paths.push_back(notes);
    testing::RecordingWindow window;
    CTevraView view(window, kW, kH);
    view.OpenSelection(paths);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text,
              "ファイルが 21 個選ばれました。一度に選べるのは 20 個までです");
    EXPECT_EQ(view.m_pairCount, 0);
    EXPECT_EQ(view.m_modeReady[0], 0);
    EXPECT_TRUE(window.paneTexts.empty());

    // A path without a dot takes no position: 20 stored entries lose nothing and load.
    paths.back() = data.dir.Write("README", "x");
    view.OpenSelection(paths);
    // Still the one message of the first attempt, so the second said nothing. It runs on the same
    // view, which shows that a refusal does not block a later open.
    EXPECT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(view.m_pairCount, 10);
}

TEST(OpenCommandTest, ImageIndexIsResetOnlyWhenBeyondTheNewPairs) {
    // Three pairs allow indices 0 to 2. Index 7 falls outside and goes to 0; index 2 is the last
    // valid one and stays.
    for (const auto& [start, expected] : {std::pair{7, 0}, std::pair{2, 2}}) {
        LoadedScene data(3);
        testing::RecordingWindow window;
        CTevraView view(window, kW, kH);
        // Ten earlier pairs make a start index of 7 a state the view could really have been in.
        view.m_pairCount = 10;
        view.m_imageIndex = start;
        view.OpenSelection(data.files.Selection());
        EXPECT_EQ(view.m_imageIndex, expected) << "from " << start;
    }
}

TEST(OpenCommandTest, EveryThreadCountStoresTheFilesPixels) {
    // Wider than one block of columns, and not a multiple of it.
    constexpr int kWide = 70, kHigh = 9;
    LoadedScene data(5, "wide", kWide, kHigh);
    // The result must not depend on how the work is divided, so the same files are opened with
    // each setting, 0 among them, in a fresh view.
    for (const int threads : {1, 2, 5, 0}) {
        testing::RecordingWindow window;
        CTevraView view(window, kWide, kHigh);
        view.m_threadCount = threads;
        view.OpenSelection(data.files.Selection());
        ASSERT_EQ(view.m_pairCount, 5) << threads;
        // ASSERT stops at the first wrong value. The loops make 5 × 9 × 70 × 3 = 9450 comparisons,
        // and a swapped axis would otherwise flood the log.
        for (int slot = 0; slot < 5; ++slot)
            for (int y = 0; y < kHigh; ++y)
                for (int x = 0; x < kWide; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(view.m_images[slot][x][y][c],
                                  data.scene.images[slot][(y * kWide + x) * 3 + c])
                            << threads << " threads, slot " << slot << " at " << x << "," << y;
    }
}

TEST(OpenCommandTest, LaterFileOfAKindForAnIndexStays) {
    LoadedScene data(3);
    LoadedScene other(5, "other");  // other lights, so other pictures
    // If both scenes had the same light here, the checks below could not tell which file had won.
    ASSERT_NE(other.scene.lights[1][0], data.scene.lights[1][0]);
    std::vector<std::string> paths = data.files.Selection();
    // The list now has 8 files, with index 1 given twice for each kind. The later path wins, and
    // the number of pairs stays 3.
    paths.push_back(other.files.images[1]);
    paths.push_back(other.files.lights[1]);
    testing::RecordingWindow window;
    CTevraView view(window, kW, kH);
    view.OpenSelection(paths);
    ASSERT_EQ(view.m_pairCount, 3);
    EXPECT_EQ(view.m_lights[1][0], other.scene.lights[1][0]);
    EXPECT_EQ(view.m_lights[0][0], data.scene.lights[0][0]);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(view.m_images[1][x][y][0], other.scene.images[1][(y * kW + x) * 3]);
            // Slot 2 stands for the neighbours: replacing pair 1 must not disturb the pictures
            // around it.
            ASSERT_EQ(view.m_images[2][x][y][0], data.scene.images[2][(y * kW + x) * 3]);
        }
}

TEST(OpenCommandTest, SmallerSetLeavesEveryUnusedSlotZero) {
    LoadedScene large(6, "large");
    LoadedScene small(3, "small");
    testing::RecordingWindow window;
    CTevraView view(window, kW, kH);
    view.OpenSelection(large.files.Selection());
    ASSERT_EQ(view.m_pairCount, 6);
    view.OpenSelection(small.files.Selection());
    ASSERT_EQ(view.m_pairCount, 3);
    const std::vector<PixelTriple> zero(static_cast<std::size_t>(kW * kH));
    // Slots 3 to 5 held the larger set and have to be cleared; the slots after them were not
    // filled by either set.
    for (int slot = 3; slot < view.m_maxPairs; ++slot) {
        EXPECT_EQ(
            std::memcmp(view.m_images[slot].Data(), zero.data(), zero.size() * sizeof(PixelTriple)),
            0)
            << slot;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(view.m_lights[slot][k], 0.0) << slot;
    }
}

TEST(OpenCommandTest, FailedReadLeavesThePreviousSetUntouched) {
    LoadedScene first(4, "first");
    LoadedScene second(3, "second");
    testing::RecordingWindow window;
    CTevraView view(window, kW, kH);
    view.OpenSelection(first.files.Selection());
    view.m_modeReady[1] = 1;  // as if Compute had run
    // Slot 1 and light 3 catch two kinds of damage. A set of three pairs applied too early would
    // overwrite slot 1 and zero light 3.
    const auto imagesBefore = view.m_images[1];
    const Vec3 lightBefore = view.m_lights[3];

    struct Fault {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    // Three ways for a read to fail: no file at the path, a file that ends too soon (10 bytes
    // against 8 × 6 × 3 = 144 colour values), and a folder under the file's name.
    const Fault faults[] = {
        {"removed", [](const std::string& p) { std::filesystem::remove(p); }},
        {"short", [](const std::string& p) { std::filesystem::resize_file(p, 10); }},
        {"directory",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }},
    };
    for (const Fault& fault : faults) {
        // Written anew for each fault, because the fault before it ruined its own copy.
        LoadedScene broken(3, "second");
        // The last image is the broken one, so the files ahead of it are good and the failure can
        // come after some have been read.
        fault.apply(broken.files.images[2]);
        window.messages.clear();
        view.OpenSelection(broken.files.Selection());
        ASSERT_EQ(window.messages.size(), 1u) << fault.name;
        // The message has to name the very file that failed, so the user knows which of the six to
        // look at.
        EXPECT_NE(window.messages[0].text.find(broken.files.images[2]), std::string::npos)
            << window.messages[0].text;
        EXPECT_EQ(view.m_pairCount, 4) << fault.name;
        EXPECT_EQ(view.m_baseName, "first") << fault.name;
        EXPECT_EQ(view.m_lights[3][0], lightBefore[0]) << fault.name;
        EXPECT_EQ(std::memcmp(view.m_images[1].Data(), imagesBefore.Data(),
                              imagesBefore.Size() * sizeof(PixelTriple)),
                  0)
            << fault.name;
        EXPECT_EQ(view.m_modeReady[1], 1) << fault.name;
    }
    // The good second set then replaces the first and clears the unused slot.
    view.OpenSelection(second.files.Selection());
    EXPECT_EQ(view.m_pairCount, 3);
    EXPECT_EQ(view.m_baseName, "second");
    // Light 3 and picture 3 belonged to the first set of four; with three pairs loaded they must
    // be zero.
    EXPECT_EQ(view.m_lights[3][2], 0.0);
    EXPECT_EQ(view.m_images[3][0][0][0], 0);
}

}  // namespace
}  // namespace tevra
