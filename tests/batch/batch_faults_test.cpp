// The batch tool where a run used to end in a false success or lost data: inputs that the run
// overwrites, reference files of the wrong size, lights that are not numbers, extreme options,
// a standard output that cannot be written, and memory that runs out after the Save series.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "batch_run.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempDir;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The scene is written once for the suite and shared, so a test must leave its files as they were.
// The two temporary folders belong to one test: m_scratch holds the working directory and prepared
// inputs, m_out the results. Several tests expect m_out to be empty after a refusal, so prepared
// inputs go there only when the clash itself is the subject.
class BatchFaultsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The seed and size are fixed because the tests rely on names such as
        // scene.640.480.normal.tev and on exact byte counts.
        s_set = new testing::WrittenScene(
            scene::SceneOptions{.width = 640, .height = 480, .lightCount = 4, .seed = 1});
    }
    static void TearDownTestSuite() { delete s_set; }

    // Runs the tool with the options and then the given files (the scene's set by default).
    ProcessResult Run(std::vector<std::string> arguments,
                      const std::vector<std::string>* files = nullptr) {
        return testing::RunBatch(std::move(arguments), files ? *files : s_set->files.Selection(),
                                 m_scratch.Path().string());
    }
    // The same through the shell, with a shell command before the tool (a limit, a redirection).
    ProcessResult RunInShell(const std::string& before, const std::string& redirect,
                             std::vector<std::string> arguments) {
        // The selection is added here as well, so a caller passes options only.
        const std::vector<std::string> chosen = s_set->files.Selection();
        arguments.insert(arguments.end(), chosen.begin(), chosen.end());
        // With sh -c, the first argument after the script becomes $0 and the rest become "$@", so
        // paths need no quoting of their own. exec puts the tool in the shell's place: a limit set
        // before it applies to the tool, and the exit status is the tool's. The text in before
        // must bring its own separator, such as "&&".
        arguments.insert(arguments.begin(),
                         {"-c", before + " exec \"$0\" \"$@\" " + redirect, TEVRA_BATCH_PATH});
        return RunProcess("/bin/sh", arguments, m_scratch.Path().string());
    }
    std::string Out(const std::string& name) const { return (m_out.Path() / name).string(); }

    static inline testing::WrittenScene* s_set = nullptr;
    TempDir m_scratch;
    TempDir m_out;
};

TEST_F(BatchFaultsTest, InputsThatTheRunWouldReplaceAreRefusedBeforeComputing) {
    // Copies of the shared files' bytes, so that a clash can be built in this test's own folders.
    const std::string truth = ReadFile(s_set->files.normals);
    const std::string mask = ReadFile(s_set->files.mask);
    struct Case {
        const char* name;
        // Called inside the loop, after m_out has been emptied. Run any earlier, its links and
        // files would be deleted before the tool starts.
        std::function<std::string()> prepare;  // makes the clash; returns the input's path
        std::vector<std::string> options;      // after --out; "INPUT" stands for that path
        std::string output;                    // the file the run would write
    };
    // The clashes are the same path, a symbolic link, a hard link and a selected light. The links
    // have names unlike the input's, so comparing path texts would not find them; the files
    // themselves have to be compared.
    const Case cases[] = {
        {"ground truth is a result of an earlier run",
         [&] { return m_out.Write("scene-new.640.480.normal.tev", truth); },
         {"--ground-truth", "INPUT"},
         Out("scene-new.640.480.normal.tev")},
        {"result name is a symbolic link to the ground truth",
         [&] {
             const std::string input = m_scratch.Write("truth.tev", truth);
             fs::create_symlink(input, Out("scene.640.480.normal.tev"));
             return input;
         },
         {"--ground-truth", "INPUT"},
         Out("scene.640.480.normal.tev")},
        {"result name is a hard link to the mask",
         [&] {
             const std::string input = m_scratch.Write("objects.mask", mask);
             fs::create_hard_link(input, Out("scene-error.bmp"));
             return input;
         },
         {"--ground-truth", s_set->files.normals, "--mask", "INPUT", "--error-pictures"},
         Out("scene-error.bmp")},
        {"mesh written over a selected light",
         [&] { return s_set->files.lights[2]; },
         {"--mesh", "INPUT"},
         s_set->files.lights[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // fs::remove takes away a link and not what it points to, so the inputs in m_scratch
        // outlive the cleaning.
        for (const auto& entry : fs::directory_iterator(m_out.Path())) fs::remove(entry.path());
        const std::string input = c.prepare();
        const std::string before = ReadFile(input);
        std::vector<std::string> options = {"--out", m_out.Path().string()};
        for (const std::string& option : c.options)
            options.push_back(option == "INPUT" ? input : option);
        const ProcessResult run = Run(options);
        // Status 2 is the one for usage errors; a failure during the work gives 1, as in the tests
        // further down.
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_TRUE(Contains(run.err, "入力ファイル「" + input +
                                          "」は、この実行が書き出すファイル「" + c.output +
                                          "」と同じファイルです"))
            << run.err;
        EXPECT_FALSE(Contains(run.out, "計算が終了しました")) << run.out;
        // For the linked cases this reads the file behind the link, so a write through the
        // result's name would show up here.
        EXPECT_EQ(ReadFile(input), before);
    }
}

TEST_F(BatchFaultsTest, LinksAtOutputNamesAreReplacedAndWhatTheyPointToIsKept) {
    struct Case {
        const char* name;
        std::vector<std::string> links;  // output names, each linked to the same outside file
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"a result linked to a file outside the folder", {"scene.640.480.normal.tev"}, {}},
        {"two results linked to one file", {"scene-albedo-gray.bmp", "scene-zenith-gray.bmp"}, {}},
        {"a picture of the export", {"export/scene-normal.png"}, {"--export", "EXPORT"}},
        {"the mesh", {"scene.ply"}, {"--mesh", "MESH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is needed because the export folder of the previous case is not empty.
        for (const auto& entry : fs::directory_iterator(m_out.Path())) fs::remove_all(entry.path());
        // Has to exist before the links are made, since one case puts its link inside it.
        fs::create_directory(Out("export"));
        const std::string victim = m_scratch.Write("victim", "earlier");
        for (const std::string& link : c.links) fs::create_symlink(victim, Out(link));
        std::vector<std::string> options = {"--out", m_out.Path().string(), "--no-iterate"};
        for (const std::string& option : c.options)
            options.push_back(option == "EXPORT" ? Out("export")
                              : option == "MESH" ? Out("scene.ply")
                                                 : option);
        const ProcessResult run = Run(options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ReadFile(victim) == "earlier") << "the file a link pointed to was written";
        std::vector<std::string> contents;
        for (const std::string& link : c.links) {
            // symlink_status looks at the name itself. Plain status would follow a link that was
            // left in place and report the regular file behind it.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Out(link)))) << link;
            contents.push_back(ReadFile(Out(link)));
            // The victim holds only the 7 bytes of "earlier", so more than 100 bytes means that a
            // real result was written.
            EXPECT_GT(contents.back().size(), 100u) << link;
        }
        // Had both names been written through their links, they would show the same file, with the
        // second result in place of the first. Different contents prove that both results were
        // kept.
        if (contents.size() == 2) {
            EXPECT_TRUE(contents[0] != contents[1]) << "one result was lost";
        }
    }
}

TEST_F(BatchFaultsTest, ReferenceFilesMustHaveTheExactSizeAndMeasureSomething) {
    const std::string truth = ReadFile(s_set->files.normals);
    const std::string mask = ReadFile(s_set->files.mask);
    // A normal is three doubles, 24 bytes, so the file has 24 × 640 × 480 = 7,372,800 bytes. The
    // mask has one byte per pixel, 307,200. The messages below quote these sizes.
    ASSERT_EQ(truth.size(), 24u * 640 * 480);
    ASSERT_EQ(mask.size(), 640u * 480);
    struct Case {
        const char* name;
        std::string groundTruth, mask;  // file contents; an empty mask is not given
        std::string message;            // on standard error, after the file's name
        const char* culprit;            // "truth" or "mask"
    };
    // The first two cases are too long: 7,372,800 + 128 = 7,372,928 and 307,200 + 54 = 307,254.
    // The third lacks one byte. The last two have the right size but leave no pixel to measure,
    // either because the mask selects none or because no normal has a length.
    const Case cases[] = {
        {"ground truth with a header in front", std::string(128, 'h') + truth, "",
         "ファイルの大きさが違います（7,372,800 バイトのはずですが、7,372,928 バイトあります）",
         "truth"},
        {"mask as a picture file", truth, std::string(54, 'b') + mask,
         "ファイルの大きさが違います（307,200 バイトのはずですが、307,254 バイトあります）",
         "mask"},
        {"short mask", truth, mask.substr(1), "ファイルが短すぎます", "mask"},
        {"empty mask", truth, std::string(mask.size(), '\0'), "誤差を測れる画素がありません",
         "mask"},
        {"ground truth all zero", std::string(truth.size(), '\0'), "",
         "誤差を測れる画素がありません", "truth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string truthPath = m_scratch.Write("truth.tev", c.groundTruth);
        const std::string maskPath = m_scratch.Write("mask.bin", c.mask);
        std::vector<std::string> options = {"--out", m_out.Path().string(), "--ground-truth",
                                            truthPath};
        // An empty string means that the option is left out, not that an empty mask file is tried.
        if (!c.mask.empty()) options.insert(options.end(), {"--mask", maskPath});
        const ProcessResult run = Run(options);
        EXPECT_EQ(run.status, 1) << run.err;
        // When both files are given, the message has to name the one at fault.
        const std::string culprit = std::string(c.culprit) == "truth" ? truthPath : maskPath;
        EXPECT_TRUE(Contains(run.err, "「" + culprit + "」")) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_FALSE(Contains(run.out, "計算が終了しました")) << run.out;
        // The reference files are refused before any result is written. This also keeps m_out
        // empty for the next case.
        EXPECT_TRUE(fs::is_empty(m_out.Path()));
    }
}

TEST_F(BatchFaultsTest, GroundTruthOfOtherThanUnitLengthIsCountedInAWarning) {
    // Every normal doubled: the angles stay, the lengths do not.
    std::string truth = ReadFile(s_set->files.normals);
    // Goes through the file as 8-byte doubles. memcpy is used because a string's bytes may not be
    // read through a double pointer.
    for (std::size_t at = 0; at + 8 <= truth.size(); at += 8) {
        double value;
        std::memcpy(&value, truth.data() + at, 8);
        value *= 2.0;
        std::memcpy(truth.data() + at, &value, 8);
    }
    const std::string path = m_scratch.Write("long.tev", truth);
    const ProcessResult run = Run({"--out", m_out.Path().string(), "--no-iterate", "--ground-truth",
                                   path, "--mask", s_set->files.mask});
    ASSERT_EQ(run.status, 0) << run.err;
    // Only pixels inside the mask are measured, so the warning has to count these and not the
    // whole picture.
    const auto inside = std::count(s_set->scene.mask.begin(), s_set->scene.mask.end(), 1);
    // The whole of standard error is compared, so a second warning or a line per pixel would fail
    // here too.
    EXPECT_EQ(run.err, "tevra-batch: 警告: 真の法線ファイル「" + path + "」で、誤差を測る " +
                           std::to_string(inside) + " 画素の法線の長さが 1 ではありません\n");
    // The warning does not stop the report, since an angle does not depend on the length.
    EXPECT_TRUE(Contains(run.out, "推定された法線: 平均")) << run.out;
}

TEST_F(BatchFaultsTest, LightsThatAreNotNumbersNameTheirTripleAndOddLayoutsAreWarned) {
    // 1e400 is written like an ordinary number but lies beyond the largest double, about 1.8e308.
    for (const char* text : {"nan", "inf", "1e400"}) {
        SCOPED_TRACE(text);
        TempDir input;
        // A fresh copy of the set is written because the light files are about to be changed, and
        // the suite's own files serve the other tests.
        const scene::SceneFiles files = scene::WriteScene(s_set->scene, input.Path(), "odd");
        // One value per line: only x is bad, while y = 0 and z = 1 are usable.
        std::ofstream(files.lights[0], std::ios::trunc) << text << "\n0\n1\n";
        const std::vector<std::string> selection = files.Selection();
        const ProcessResult run = Run({"--out", m_out.Path().string()}, &selection);
        EXPECT_EQ(run.status, 1);
        // Pixel (0, 0) is black: its brightness order keeps the images in order, 0, 1, 2.
        EXPECT_EQ(run.err,
                  "tevra-batch: 光源方向がおかしなことになっています。組になった 3 つの"
                  "光源ファイル:\n  " +
                      files.lights[0] + "\n  " + files.lights[1] + "\n  " + files.lights[2] + "\n");
        EXPECT_TRUE(fs::is_empty(m_out.Path()));
    }

    // Three numbers on one line read as (x, 0, 0); two lines leave z at 0. Both are read as
    // the line rule says, and both are told.
    TempDir input;
    const scene::SceneFiles files = scene::WriteScene(s_set->scene, input.Path(), "odd");
    std::ofstream(files.lights[1], std::ios::trunc) << "0.1 -0.2 0.97\n";
    // Read as (0.2, 0.1, 0).
    std::ofstream(files.lights[3], std::ios::trunc) << "0.2\n0.1\n";
    const std::vector<std::string> selection = files.Selection();
    const ProcessResult run = Run({"--out", m_out.Path().string(), "--no-iterate"}, &selection);
    // Only the warnings are checked here. The exit status is left open, since these directions are
    // read differently from the ones that lit the scene.
    EXPECT_TRUE(Contains(
        run.err, "警告: 光源ファイル「" + files.lights[1] + "」の 1 行目に数が 2 つ以上あります"))
        << run.err;
    EXPECT_TRUE(Contains(run.err, "警告: 光源ファイル「" + files.lights[3] +
                                      "」は 2 行しかありません。無い行の値は 0 と読まれます"))
        << run.err;
}

TEST_F(BatchFaultsTest, ExtremeOptionsAreUsageErrors) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // 1025 is refused as well as 65536, so the limit lies at 1024 or below. 99999999999 does not
    // fit into 32 bits, and for it only the option's name is expected in the message. The error
    // scale has to be refused although a valid ground truth comes with it.
    const Case cases[] = {
        {{"--threads", "65536"}, "--threads のスレッド数 65536 は使えません"},
        {{"--threads", "1025"}, "--threads のスレッド数 1025 は使えません"},
        {{"--threads", "99999999999"}, "--threads"},
        {{"--ground-truth", "GT", "--error-scale", "nan"}, "--error-scale"},
        {{"--ground-truth", "GT", "--error-scale", "inf"}, "--error-scale"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = {"--out", m_out.Path().string()};
        // GT stands for the path of the normals, which is known only once the suite's scene has
        // been written.
        for (const std::string& option : c.options)
            options.push_back(option == "GT" ? s_set->files.normals : option);
        SCOPED_TRACE(c.message);
        const ProcessResult run = Run(options);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_TRUE(fs::is_empty(m_out.Path()));
    }
}

TEST_F(BatchFaultsTest, StandardOutputThatCannotBeWrittenIsAFailure) {
    // On Linux, writes to /dev/full fail as on a full disk. Only standard output is redirected, so
    // the message can still be read from standard error.
    const ProcessResult run =
        RunInShell("", "> /dev/full", {"--out", m_out.Path().string(), "--no-iterate"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "tevra-batch: 標準出力に書き込めません")) << run.err;
}

// Killed while its Save series writes, the tool leaves no hidden temporary file and ends with
// the signal. The kill comes as soon as the first file of the series appears, while it is
// still being written or the next one is.
TEST_F(BatchFaultsTest, KilledDuringTheSaveSeriesLeavesNoTemporaryFile) {
    // Counts the runs that the signal really ended. Without it the test would pass even if the
    // tool finished first each time.
    int killedInTheSeries = 0;
    // Both signals come twice, which gives a second chance when a run is done before its signal
    // arrives.
    for (const int signal : {SIGTERM, SIGINT, SIGTERM, SIGINT}) {
        for (const auto& entry : fs::directory_iterator(m_out.Path())) fs::remove(entry.path());
        std::vector<std::string> arguments = {TEVRA_BATCH_PATH, "--out", m_out.Path().string(),
                                              "--iterations",   "2",     "--quiet"};
        for (const std::string& path : s_set->files.Selection()) arguments.push_back(path);
        // execv wants a null-terminated array of char pointers. They point into the strings of
        // arguments, so that vector must not change after this.
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child calls only execv and _exit, so it does not run the test program's exit
        // handlers. If execv fails, status 127 reaches the check for a normal exit below and fails
        // it.
        if (child == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Polls every millisecond, for about 20 seconds at most, until the folder has an entry; a
        // temporary file counts too. The child is not reaped before waitpid, so its process id
        // stays valid for kill even if it has already ended.
        for (int wait = 0; wait < 20000 && fs::is_empty(m_out.Path()); ++wait) ::usleep(1000);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // rfind with position 0 gives 0 only if the name begins with the prefix.
        for (const auto& entry : fs::directory_iterator(m_out.Path()))
            EXPECT_NE(entry.path().filename().string().rfind(".tevra-", 0), 0u) << entry.path();
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);  // it was done before the signal came
            continue;
        }
        // The tool has to end by the signal itself and not by an exit code, so that its caller can
        // see that it was interrupted.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        ++killedInTheSeries;
    }
    EXPECT_GT(killedInTheSeries, 0) << "every run ended before its signal";
}

TEST_F(BatchFaultsTest, FailedRunRemovesTheEmptyFoldersItMade) {
    TempDir input;
    const scene::SceneFiles files = scene::WriteScene(s_set->scene, input.Path(), "flat");
    // Two lights of a triple now have the same direction, so the three directions no longer span
    // space and the run has to fail.
    fs::copy_file(files.lights[0], files.lights[1], fs::copy_options::overwrite_existing);
    const std::vector<std::string> selection = files.Selection();
    // Neither this folder nor the two below it exist yet. The run would have to make new,
    // new/results and new/results/3d.
    const fs::path made = m_out.Path() / "new";
    const ProcessResult run =
        Run({"--out", (made / "results").string(), "--export", (made / "results" / "3d").string()},
            &selection);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "光源方向がおかしなことになっています")) << run.err;
    // Checking the topmost folder covers the two inside it.
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(fs::exists(m_out.Path()));  // not of this run's making
}

TEST_F(BatchFaultsTest, MemoryRunningOutAfterTheSaveSeriesStillListsTheWrittenFiles) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#else
    // The smallest address-space limit, in steps of 8 MB, under which the Save series gets
    // through: the surface step needs tens of megabytes more, so there it runs out. The
    // estimate before computing would refuse such a run; it is skipped to reach the late step.
    for (int megabytes = 40; megabytes <= 400; megabytes += 8) {
        // A limit that was too small may leave part of a series behind, which would spoil the
        // count for the next one.
        for (const auto& entry : fs::directory_iterator(m_out.Path())) fs::remove_all(entry.path());
        // ulimit -v counts in kilobytes, hence the factor 1024: 40 MB is 40960. The limit holds
        // for the shell first and passes to the tool through exec. One thread keeps the stacks of
        // further threads out of the address space.
        const ProcessResult run =
            RunInShell("ulimit -v " + std::to_string(megabytes * 1024) + " &&", "",
                       {"--out", m_out.Path().string(), "--no-iterate", "--threads", "1",
                        "--surface", "--no-memory-check"});
        const auto written =
            std::distance(fs::directory_iterator(m_out.Path()), fs::directory_iterator());
        // The Save series has 9 files with these options, so fewer means that memory ran out
        // during it or before.
        if (written < 9) continue;  // the Save series did not get through yet
        SCOPED_TRACE(megabytes);
        // Checked at the first limit that lets the series through. A larger one could let the
        // surface step succeed as well.
        EXPECT_EQ(run.status, 1) << "the surface step needed no more memory: " << run.err;
        EXPECT_EQ(run.err, "tevra-batch: メモリが足りません\n");
        // The list of written files has to reach standard output although the run fails.
        EXPECT_TRUE(Contains(run.out, "書き出したファイル: 9 個\n")) << run.out;
        return;
    }
    // Without this, a series that fails under each limit would leave the test green with nothing
    // checked.
    FAIL() << "the Save series failed under every limit";
#endif
}

}  // namespace
}  // namespace tevra
