// Save onto a folder that refuses files, or a disc that is full: one error message naming the
// file, the file that was there before keeps its old bytes, and no half-written file is left.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>

#include "child_process.h"
#include "io/formats/atomic_file.h"
#include "io/formats/temporary_files.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

using testing::FileNames;
using testing::ReadFile;

// Loads and computes a small scene in a child process, then spoils the output folder and saves.
// The prepare step comes after the computing because it may give up root or mount over the folder,
// which must not reach the test run. The folder's names and the old file's bytes are recorded
// after that step and compared once Save has failed. A second test ends children by signal while
// two writers hold uncommitted data, and checks what remains on the disc.
constexpr int kW = 64;
constexpr int kH = 48;  // a picture file of about 9 kB

namespace fs = std::filesystem;

// Writes text into a file of /proc/self; false with the reason in why.
bool WriteProcFile(const char* name, const std::string& text, std::string& why) {
    std::ofstream file(std::string("/proc/self/") + name);
    if (file << text && file.flush()) return true;
    why = std::string("cannot write /proc/self/") + name + ": " + std::strerror(errno);
    return false;
}

// Mounts a small memory disc on folder in a mount namespace of this process alone. An ordinary
// user gets it in a user namespace of its own, with its user and group mapped to themselves:
// unmapped, every file it made there would fail ("Value too large for defined data type").
bool MountSmallDisc(const fs::path& folder, std::string& why) {
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    int flags = CLONE_NEWNS;
    if (user != 0) flags |= CLONE_NEWUSER;
    if (::unshare(flags) != 0) {
        why = std::string("no private mount namespace: ") + std::strerror(errno);
        return false;
    }
    if (user != 0 &&
        !(WriteProcFile("setgroups", "deny", why) &&
          WriteProcFile("uid_map", std::to_string(user) + " " + std::to_string(user) + " 1", why) &&
          WriteProcFile("gid_map", std::to_string(group) + " " + std::to_string(group) + " 1",
                        why)))
        return false;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tevra-full", folder.c_str(), "tmpfs", 0, "size=32k,mode=0777") != 0) {
        why = std::string("cannot mount a small disc: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Fills the disc that holds folder until a write fails.
void FillDisc(const fs::path& folder) {
    // The flush after each 512 bytes brings a write error into the stream state at once, which
    // ends the loop. The filler stays, so its space is not given back before Save.
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(512, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
}

struct SaveFault {
    const char* name;
    // Prepares the target folder in the child; false with a reason skips the case.
    std::function<bool(const fs::path& folder, std::string& why)> prepare;
    const char* cause;  // part of the message
    // The file chosen in the first dialog; by default a picture that exists with old bytes.
    std::function<fs::path(const fs::path& folder)> target = [](const fs::path& folder) {
        return folder / "old-albedo-color.bmp";
    };
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

// /dev/full refuses each write as a full disc does, and a FIFO without a reader refuses a
// non-blocking open for writing.
const SaveFault kCases[] = {
    {"ReadOnlyFolder",
     [](const fs::path& folder, std::string& why) {
         ::chmod(folder.c_str(), 0555);
         // Root ignores the mode 0555, and after root is given up the folder may no longer be the
         // process's to change, so chmod goes first.
         return testing::DropRootPrivileges(why);
     },
     "アクセスが拒否されました"},
    {"FullDisc",
     [](const fs::path& folder, std::string& why) {
         // The mount hides what the folder held, so the old picture is written after it, and
         // before the filler takes the space.
         if (!MountSmallDisc(folder, why)) return false;
         std::ofstream(folder / "old-albedo-color.bmp") << "old picture";
         FillDisc(folder);
         return true;
     },
     "ディスクの空き容量が足りません"},
    {"DeviceThatIsFull", [](const fs::path&, std::string&) { return true; },
     "ディスクの空き容量が足りません", [](const fs::path&) { return fs::path("/dev/full"); }},
    {"FolderRemovedAfterTheDialog", [](const fs::path&, std::string&) { return true; },
     "ファイルが見つかりません",
     [](const fs::path& folder) { return folder / "gone" / "old-albedo-color.bmp"; }},
    {"TargetIsAFolder",
     [](const fs::path& folder, std::string&) {
         fs::create_directory(folder / "old-albedo-color.bmp");
         return true;
     },
     "フォルダーです"},
    {"TargetIsAFifoWithoutReader",
     [](const fs::path& folder, std::string&) {
         return ::mkfifo((folder / "old-albedo-color.bmp").c_str(), 0666) == 0;
     },
     "そのようなデバイスまたはアドレスはありません"},
    {"TargetIsALinkLoop",
     [](const fs::path& folder, std::string&) {
         const fs::path link = folder / "old-albedo-color.bmp";
         return ::symlink(link.c_str(), link.c_str()) == 0;
     },
     "シンボリックリンクが循環しています"},
};

class SaveFaultTest : public ::testing::TestWithParam<SaveFault> {};

TEST_P(SaveFaultTest, FailsWithOneMessageAndLosesNothing) {
    const SaveFault& fault = GetParam();
    testing::TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path folder = dir.Path() / "out";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
    const scene::SceneOptions options{.width = kW, .height = kH};
    const auto files = testing::WriteGeneratedScene(options, dir.Path(), "old");

    const auto outcome = testing::RunInChild(
        [&](std::string& report) {
            testing::RecordingWindow window;
            CTevraView view(window, kW, kH);
            view.m_threadCount = 1;
            view.m_iterations = 5;
            window.openAnswers.push_back(files.Selection());
            view.OnFileOpen();
            view.OnCompute();
            view.OnComputeIterate();
            if (!fault.prepare(folder, report)) return report = "skip: " + report, 2;
            const auto before = FileNames(folder);
            const fs::path target = fault.target(folder);
            std::error_code ignored;
            const std::string old = fs::is_regular_file(target, ignored) ? ReadFile(target) : "";
            window.messages.clear();
            for (int i = 0; i < 30; ++i)
                window.saveAnswers.push_back((folder / ("old" + std::to_string(i))).string());
            window.saveAnswers.front() = target.string();
            view.OnSaveResults();
            if (window.waitDepth != 0) return report = "the wait cursor stayed", 1;
            if (window.messages.size() != 1) {
                report = std::to_string(window.messages.size()) + " messages";
                return 1;
            }
            report = window.messages[0].text;
            if (window.messages[0].kind != MessageKind::Error) return report += " (no error)", 1;
            if (report.find(fault.cause) == std::string::npos) return report += " (cause?)", 1;
            if (report.find(target.string()) == std::string::npos) return report += " (no path)", 1;
            if (window.saveRequests.size() != 1) return report += " (the series went on)", 1;
            if (FileNames(folder) != before) return report += " (files left behind)", 1;
            if (!old.empty() && ReadFile(target) != old)
                return report += " (the old file was damaged)", 1;
            return 0;
        },
        60);
    if (outcome.exited && outcome.exitCode == 2) GTEST_SKIP() << outcome.report;
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << outcome.Describe();
    std::cout << fault.name << ": " << outcome.report << "\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run ended by a signal while files are being written removes their temporary files, then
// ends as the signal ends a program; a signal the caller ignores stays ignored.
TEST(SaveSignalTest, InterruptedWritesLeaveNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        testing::TempDir dir;
        const fs::path target = dir.Path() / "scene-albedo-color.bmp";
        std::ofstream(target) << "old";
        const auto outcome = testing::RunInChild(
            [&](std::string& report) {
                RemoveTemporaryFilesOnSignals();
                // Two files in flight at once, one of them a new name.
                AtomicFileWriter first(target.string());
                AtomicFileWriter second((dir.Path() / "scene.640.480.normal.tev").string());
                const std::string bytes(1 << 20, 'x');
                first.Write(bytes.data(), bytes.size());
                second.Write(bytes.data(), bytes.size());
                ::raise(signal);
                report = "the signal did not end the program";
                return 1;
            },
            30);
        EXPECT_FALSE(outcome.exited) << outcome.Describe();
        EXPECT_EQ(outcome.signal, signal) << outcome.Describe();
        EXPECT_EQ(FileNames(dir.Path()), std::set<std::string>{"scene-albedo-color.bmp"});
        EXPECT_EQ(ReadFile(target), "old");
    }

    testing::TempDir dir;
    const auto ignored = testing::RunInChild(
        [&](std::string& report) {
            ::signal(SIGTERM, SIG_IGN);
            RemoveTemporaryFilesOnSignals();
            AtomicFileWriter writer((dir.Path() / "kept.bmp").string());
            writer.Write("new", 3);
            ::raise(SIGTERM);
            writer.Commit();
            report = "committed";
            return 0;
        },
        30);
    EXPECT_TRUE(ignored.exited && ignored.exitCode == 0) << ignored.Describe();
    EXPECT_EQ(ReadFile(dir.Path() / "kept.bmp"), "new");
}

}  // namespace
}  // namespace tevra
