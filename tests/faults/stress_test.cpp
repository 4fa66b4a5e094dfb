// Many rounds of Open, Compute, Iterate, the show commands and Save in one process on random
// small scenes: memory after the rounds must be what it was after the first few, so nothing
// leaks or grows from run to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr long kAllowedGrowthKb = 3072;
#else
constexpr long kAllowedGrowthKb = 1024;
#endif

// A small quarantine, so that AddressSanitizer's delayed reuse of freed blocks does not look
// like growth; leak checking stays on.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

namespace tevra {
namespace {

// Resident and peak resident memory of this process in kB, from /proc/self/status.
struct Memory {
    long rss = 0, peak = 0;
};

Memory ReadMemory() {
    std::ifstream in("/proc/self/status");
    Memory m;
    std::string key;
    long value;
    std::string unit;
    while (in >> key) {
        if (key == "VmRSS:" && in >> value >> unit)
            m.rss = value;
        else if (key == "VmHWM:" && in >> value >> unit)
            m.peak = value;
        else
            in.ignore(1 << 16, '\n');
    }
    return m;
}

// Saves every offered file under its proposed name into one folder.
class SavingWindow : public testing::RecordingWindow {
  public:
    std::string folder;
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest& r) override {
        saveRequests.push_back(r);
        return folder + "/" + r.proposedName;
    }
};

constexpr int kW = 24;
constexpr int kH = 18;

// One round: a fresh random scene through every command, then the files cleared away.
void Round(CTevraView& view, SavingWindow& window, std::mt19937& random,
           const std::filesystem::path& folder) {
    const scene::SceneOptions options{.width = kW,
                                      .height = kH,
                                      .lightCount = 3 + static_cast<int>(random() % 8),
                                      .seed = random(),
                                      .noiseSigma = static_cast<double>(random() % 4),
                                      .highlights = random() % 2 == 0};
    const auto files = testing::WriteGeneratedScene(options, folder.string(), "s");
    window.openAnswers.push_back(files.Selection());
    view.OnFileOpen();
    view.m_iterations = 1 + static_cast<int>(random() % 30);
    // Few threads: on pictures this small more would only wait for each other.
    view.m_threadCount = 1 + static_cast<int>(random() % 3);
    view.OnCompute();
    view.OnComputeIterate();
    for (int mode = 0; mode <= 9; ++mode) view.ShowMode(mode);
    view.OnViewColor();
    view.OnKeyDown(ViewKey::Down);
    view.OnSaveResults();
    for (const auto& m : window.messages)
        if (m.kind == MessageKind::Error) ADD_FAILURE() << "a command failed: " << m.text;
    std::size_t fileCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove(entry.path());
        ++fileCount;
    }
    // The scene's own files, and one file for every dialog of the series.
    const std::size_t sceneFiles = 2 * static_cast<std::size_t>(options.lightCount) + 2;
    if (fileCount != sceneFiles + window.saveRequests.size() || window.saveRequests.size() < 18)
        ADD_FAILURE() << fileCount << " files for " << window.saveRequests.size() << " dialogs";
    window.messages.clear();
    window.saveRequests.clear();
    window.openRequests.clear();
    window.progress.clear();
    window.paneTexts.clear();
    window.radioPositions.clear();
    window.invalidations.clear();
}

// Workspaces of other sizes come and go as well.
void BuildAndDropWorkspaces() {
    for (int i = 0; i < 20; ++i) {
        testing::RecordingWindow other;
        CTevraView extra(other, 64 + i, 48);
        extra.OnCompute();
    }
}

TEST(StressTest, RepeatedCommandsDoNotGrowMemory) {
    testing::TempDir dir;
    SavingWindow window;
    window.folder = dir.Path().string();
    CTevraView view(window, kW, kH);
    ASSERT_TRUE(view.IsUsable());
    std::mt19937 random(20261222);

    for (int i = 0; i < 20; ++i) Round(view, window, random, dir.Path());
    BuildAndDropWorkspaces();
    const Memory warm = ReadMemory();
    const int rounds = 150;
    for (int i = 0; i < rounds; ++i) Round(view, window, random, dir.Path());
    BuildAndDropWorkspaces();
    const Memory after = ReadMemory();
    std::cout << "rounds " << rounds + 20 << ", resident " << warm.rss << " kB after warm-up, "
              << after.rss << " kB after; peak " << after.peak << " kB" << std::endl;
    // A leak of one 24 × 18 map a round would add 150 × 10 kB. Under AddressSanitizer its record
    // of allocation stacks grows by some kB a round of its own; its leak check covers real leaks
    // there.
    EXPECT_LT(after.rss - warm.rss, kAllowedGrowthKb)
        << "resident memory grew by " << after.rss - warm.rss << " kB over " << rounds << " rounds";
}

}  // namespace
}  // namespace tevra
