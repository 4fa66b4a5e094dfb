// Open when a selected file goes bad between the dialog and the reading: every case ends in a
// loaded set or in one error message naming the file, never in a crash or a wait, and a failed
// Open keeps the set loaded before it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "child_process.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

// Each case writes two small generated scenes and lets a child process open the first undisturbed.
// The second Open gets its files from the same scripted dialog, but one of them is spoiled before
// it is read. The child then checks the wait cursor, the messages and the workspace, and hands its
// verdict back as an exit code with a line of text. The parent turns that into a pass, a skip or a
// failure.
constexpr int kW = 8;
constexpr int kH = 6;
// Three bytes a pixel: 8 × 6 × 3 = 144. The length cases below are built around this number.
constexpr std::size_t kImageBytes = kW * kH * 3;

// Answers the open dialog, then spoils one of the chosen files before Open reads it.
class SpoilingWindow : public testing::RecordingWindow {
  public:
    // Empty during the first Open, so the old set loads from good files; the test sets it just
    // before the second.
    std::function<void()> spoil;
    std::optional<std::vector<std::string>> RunOpenDialog(const OpenDialogRequest& r) override {
        // The answer is taken first, so the path was good when it was chosen and goes bad only
        // afterwards.
        auto answer = RecordingWindow::RunOpenDialog(r);
        if (spoil) spoil();
        return answer;
    }
};

enum class Target { Image, Light };
enum class Expect { Loads, FailsNamingTheFile };

struct OpenFault {
    const char* name;
    Target target;
    // Receives the full path of the victim and changes what lies there.
    std::function<void(const std::string& path)> spoil;
    Expect expect;
    bool asNobody = false;  // permission bits do not stop root
};

// The old file has to go first: mkdir, mkfifo and symlink all fail when the name already exists.
void Replace(const std::string& path, const std::function<void()>& make) {
    std::filesystem::remove(path);
    make();
}

// A repeatable pattern, so every run sees the same bytes. With seed 5 it starts 5, 18, 31, and at
// i = 20 it wraps: 265 % 256 = 9.
std::string Bytes(std::size_t count, int seed) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 13 + seed) % 256);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Several of these would hang a careless reader rather than fail: opening a FIFO without a writer
// blocks, and /dev/zero never ends. The child's deadline turns such a hang into a failed case. An
// image of 143 bytes must be refused while one of 144,017 loads; a light file is expected to load
// even when its content is no sensible text.
const OpenFault kCases[] = {
    {"ImageVanishes", Target::Image, [](const std::string& p) { std::filesystem::remove(p); },
     Expect::FailsNamingTheFile},
    {"LightVanishes", Target::Light, [](const std::string& p) { std::filesystem::remove(p); },
     Expect::FailsNamingTheFile},
    {"ImageUnreadable", Target::Image, [](const std::string& p) { ::chmod(p.c_str(), 0); },
     Expect::FailsNamingTheFile, true},
    {"LightUnreadable", Target::Light, [](const std::string& p) { ::chmod(p.c_str(), 0); },
     Expect::FailsNamingTheFile, true},
    {"ImageIsAFolder", Target::Image,
     [](const std::string& p) { Replace(p, [&] { ::mkdir(p.c_str(), 0755); }); },
     Expect::FailsNamingTheFile},
    {"LightIsAFolder", Target::Light,
     [](const std::string& p) { Replace(p, [&] { ::mkdir(p.c_str(), 0755); }); },
     Expect::FailsNamingTheFile},
    {"ImageIsAFifo", Target::Image,
     [](const std::string& p) { Replace(p, [&] { ::mkfifo(p.c_str(), 0644); }); },
     Expect::FailsNamingTheFile},
    {"LightIsAFifo", Target::Light,
     [](const std::string& p) { Replace(p, [&] { ::mkfifo(p.c_str(), 0644); }); },
     Expect::FailsNamingTheFile},
    {"ImageIsDevZero", Target::Image,
     [](const std::string& p) { Replace(p, [&] { ::symlink("/dev/zero", p.c_str()); }); },
     Expect::FailsNamingTheFile},
    {"LightIsDevZero", Target::Light,
     [](const std::string& p) { Replace(p, [&] { ::symlink("/dev/zero", p.c_str()); }); },
     Expect::FailsNamingTheFile},
    {"ImageIsALinkLoop", Target::Image,
     [](const std::string& p) { Replace(p, [&] { ::symlink(p.c_str(), p.c_str()); }); },
     Expect::FailsNamingTheFile},
    {"LightIsALinkLoop", Target::Light,
     [](const std::string& p) { Replace(p, [&] { ::symlink(p.c_str(), p.c_str()); }); },
     Expect::FailsNamingTheFile},
    {"ImageLinkToNowhere", Target::Image,
     [](const std::string& p) { Replace(p, [&] { ::symlink("/nonexistent/x", p.c_str()); }); },
     Expect::FailsNamingTheFile},
    {"ImageOneByteShort", Target::Image,
     [](const std::string& p) { WriteFile(p, Bytes(kImageBytes - 1, 5)); },
     Expect::FailsNamingTheFile},
    {"ImageEmpty", Target::Image, [](const std::string& p) { WriteFile(p, ""); },
     Expect::FailsNamingTheFile},
    {"ImageLongerThanAPicture", Target::Image,
     [](const std::string& p) { WriteFile(p, Bytes(kImageBytes * 1000 + 17, 3)); }, Expect::Loads},
    {"LightOfFourMegabytesWithoutLineEnds", Target::Light,
     [](const std::string& p) { WriteFile(p, std::string(4 << 20, '7')); }, Expect::Loads},
    {"LightOfBinaryBytes", Target::Light,
     [](const std::string& p) { WriteFile(p, Bytes(10000, 1)); }, Expect::Loads},
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OpenFault& fault, std::ostream* out) { *out << fault.name; }

class OpenFaultTest : public ::testing::TestWithParam<OpenFault> {};

// What a failed Open must leave as it was.
struct Loaded {
    int pairCount;
    std::string baseName;
    std::vector<PixelTriple> image0;
    std::vector<Vec3> lights;
    // Copies the data instead of referring to the view, so the snapshot survives whatever the next
    // Open does to it.
    explicit Loaded(const CTevraView& v)
        : pairCount(v.m_pairCount),
          baseName(v.m_baseName),
          image0(v.m_images[0].Data(), v.m_images[0].Data() + v.m_images[0].Size()),
          lights(v.m_lights) {}
    // Pixels and lights are compared byte for byte, so even a change in the last bit of a light
    // counts.
    bool operator==(const Loaded& o) const {
        return pairCount == o.pairCount && baseName == o.baseName &&
               std::memcmp(image0.data(), o.image0.data(), image0.size() * 3) == 0 &&
               std::memcmp(lights.data(), o.lights.data(), lights.size() * sizeof(Vec3)) == 0;
    }
};

TEST_P(OpenFaultTest, EndsInALoadedSetOrOneMessageAndKeepsTheOldSet) {
    const OpenFault& fault = GetParam();
    testing::TempDir dir;
    // Readable for "nobody" too, in case the child gives up root.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    scene::SceneOptions options{.width = kW, .height = kH, .lightCount = 3};
    const auto oldFiles = testing::WriteGeneratedScene(options, dir.Path(), "old");
    // Another light count and seed make the two sets distinguishable: 3 pairs mean the old set, 4
    // the new one.
    options.lightCount = 4;
    options.seed = 7;
    const auto newFiles = testing::WriteGeneratedScene(options, dir.Path(), "new");
    // The second file of its kind is spoiled, so the first one of the new set is still good.
    const std::string victim =
        fault.target == Target::Image ? newFiles.images[1] : newFiles.lights[1];

    // The body returns 0 for a pass, 1 for a failure and 2 for a skip. The comma in its return
    // statements stores the text in report first and then yields the code.
    const auto outcome = testing::RunInChild(
        [&](std::string& report) {
            SpoilingWindow window;
            CTevraView view(window, kW, kH);
            window.openAnswers.push_back(oldFiles.Selection());
            view.OnFileOpen();
            if (view.m_pairCount != 3) return report = "the old set did not load", 1;
            const Loaded before(view);
            // Cleared so that the counts below cover the second Open alone.
            window.messages.clear();
            if (fault.asNobody) {
                // Taking the permission away needs the owner, so it comes first.
                fault.spoil(victim);
                std::string why;
                // Comes after the old set is loaded and affects only this child; the parent keeps
                // its rights and can still remove the folder.
                if (!testing::DropRootPrivileges(why)) return report = "skip: " + why, 2;
            } else {
                window.spoil = [&] { fault.spoil(victim); };
            }
            window.openAnswers.push_back(newFiles.Selection());
            view.OnFileOpen();
            if (window.waitDepth != 0) return report = "the wait cursor stayed", 1;
            if (fault.expect == Expect::Loads) {
                // A successful Open must be silent, so any message here is a failure.
                if (!window.messages.empty()) return report = window.messages[0].text, 1;
                if (view.m_pairCount != 4 || view.m_baseName != "new")
                    return report = "the new set did not load", 1;
                return report = "loaded", 0;
            }
            if (window.messages.size() != 1) {
                report = std::to_string(window.messages.size()) + " messages:";
                for (const auto& m : window.messages) report += " " + m.text;
                return 1;
            }
            const auto& m = window.messages[0];
            report = m.text;
            if (m.kind != MessageKind::Error) return report += " (not an error)", 1;
            // The whole path must appear in the message, not just the file name.
            if (m.text.find(victim) == std::string::npos) return report += " (no path)", 1;
            if (!(Loaded(view) == before)) return report += " (the old set was changed)", 1;
            return 0;
        },
        30);
    // Must come before the assertion, which would count exit code 2 as a failure.
    if (outcome.exited && outcome.exitCode == 2) GTEST_SKIP() << outcome.report;
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << outcome.Describe();
    std::cout << fault.name << ": " << outcome.report << "\n";
}

// The case name becomes the end of the test name, so it must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OpenFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tevra
