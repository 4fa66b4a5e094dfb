// tevra-batch --method: the robust estimator beside the default, run as a child process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/run_process.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempDir;

// Runs the tool on one generated scene of four image and light pairs. The scene is written once
// and shared by the whole suite, so a test must not alter its files; results go to an output
// directory that each test makes for itself.
class BatchMethodTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_set = new testing::WrittenScene(
            scene::SceneOptions{.lightCount = 4, .noiseSigma = 1.0, .highlights = true});
    }
    static void TearDownTestSuite() { delete s_set; }

    // Runs the tool on the first `pairs` images and lights of the scene.
    ProcessResult Run(std::vector<std::string> arguments, int pairs = 4) {
        // Options come first, then each image followed by its light. The scene has four pairs, so
        // a larger count would index past the lists. The arguments are taken by value, which
        // leaves the caller's vector unchanged.
        for (int i = 0; i < pairs; ++i) {
            arguments.push_back(s_set->files.images[static_cast<std::size_t>(i)]);
            arguments.push_back(s_set->files.lights[static_cast<std::size_t>(i)]);
        }
        return RunProcess(TEVRA_BATCH_PATH, arguments, m_scratch.Path().string());
    }

    // Null until SetUpTestSuite runs, so Run works only inside this suite's tests.
    static inline testing::WrittenScene* s_set = nullptr;
    TempDir m_scratch;
};

// The mean the accuracy report printed on the line that starts with label.
double ReportedMean(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label + ": 平均 ");
    if (at == std::string::npos) return -1.0;
    return std::stod(out.substr(at + label.size() + std::string(": 平均 ").size()));
}

TEST_F(BatchMethodTest, RobustRunWritesTheSameResultsAndNamesItsMethod) {
    TempDir robust, standard;
    const ProcessResult run =
        Run({"--method", "robust", "--out", robust.Path().string(), "--ground-truth",
             s_set->files.normals, "--mask", s_set->files.mask});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("方法: ロバスト推定"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("仕上げ: ロバスト推定の近傍による仕上げ"), std::string::npos);

    // The comparison run uses the default method on the same pairs, truth and mask, so the two
    // reported means cover the same pixels.
    const ProcessResult other =
        Run({"--iterations", "2", "--out", standard.Path().string(), "--ground-truth",
             s_set->files.normals, "--mask", s_set->files.mask});
    ASSERT_EQ(other.status, 0) << other.err;
    // Highlights among four lights: the median triple takes the three darkest, the robust
    // estimate rejects the highlight, and its refinement keeps what the estimate gained.
    const double robustEstimate = ReportedMean(run.out, "推定された法線");
    const double robustRefined = ReportedMean(run.out, "更新された法線");
    const double compute = ReportedMean(other.out, "推定された法線");
    // Checked before the comparison: the -1 of a missing line would otherwise pass as a smaller
    // error.
    ASSERT_GE(robustEstimate, 0.0) << run.out;
    ASSERT_GE(compute, 0.0) << other.out;
    EXPECT_LT(robustEstimate, compute);
    EXPECT_LE(robustRefined, robustEstimate);
    // Only the names have to agree; the contents differ by method.
    EXPECT_EQ(FileNames(robust.Path()), FileNames(standard.Path()));
}

TEST_F(BatchMethodTest, TheDefaultIsTheMedianTripleBitForBit) {
    TempDir implicit, named;
    ASSERT_EQ(Run({"--iterations", "3", "-q", "--out", implicit.Path().string()}).status, 0);
    ASSERT_EQ(Run({"--iterations", "3", "-q", "--method", "median-triple", "--out",
                   named.Path().string()})
                  .status,
              0);
    // The sets of names are compared first, so a file written by just one of the runs fails here
    // and the loop reads only files that both have. The loop compares with == inside EXPECT_TRUE
    // so that a failure prints the file's name and not its binary contents.
    const std::set<std::string> names = FileNames(implicit.Path());
    ASSERT_EQ(names, FileNames(named.Path()));
    for (const std::string& name : names)
        EXPECT_TRUE(ReadFile(implicit.Path() / name) == ReadFile(named.Path() / name)) << name;
}

// Three pairs form a single triple, four pairs form four. The warning is expected only where the
// median triple is followed by refinement on three pairs; it must survive -q and must not turn the
// run into a failure.
TEST_F(BatchMethodTest, ThreePairsWarnBeforeIterateOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int pairs;
        bool warns;
    };
    const Case cases[] = {
        {"median triple, three pairs", {"--iterations", "1"}, 3, true},
        {"quiet: warnings still show", {"--iterations", "1", "-q"}, 3, true},
        {"no refinement", {"--no-iterate"}, 3, false},
        {"four pairs", {"--iterations", "1"}, 4, false},
        {"robust", {"--method", "robust"}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out;
        std::vector<std::string> options = c.options;
        options.push_back("--out");
        options.push_back(out.Path().string());
        const ProcessResult run = Run(options, c.pairs);
        ASSERT_EQ(run.status, 0) << run.err;
        // The warning is recognised by the option it suggests, so its other wording can change
        // without breaking this test.
        EXPECT_EQ(run.err.find("--method robust") != std::string::npos, c.warns) << run.err;
    }
}

TEST_F(BatchMethodTest, RobustRunTakesTheIterationsAsItsSweepsAndRefusesIteratesWeights) {
    TempDir standard;
    // The reference for all cases: the robust method with no iteration count given.
    ASSERT_EQ(Run({"--method", "robust", "-q", "--out", standard.Path().string()}).status, 0);
    const std::string estimated = "scene.640.480.normal.tev";
    const std::string refined = "scene-new.640.480.normal.tev";
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string said;  // in the report (status 0) or the refusal (status 2)
        bool refinedLikeTheDefault;
    };
    const std::string refusal =
        " は --method robust には使えません（ロバスト推定の仕上げに反復計算の重みはありません）";
    // The counts 1 and 0 are matched with the space and line end after them, so 1 cannot match a
    // longer number such as 10. For 150 only the label is matched, and the refined map must equal
    // the reference. A weight of 0 is refused like the others: giving the option is enough,
    // whatever its value.
    const Case cases[] = {
        {{"--iterations", "1"}, 0, "反復回数: 1 \n", false},
        {{"--iterations", "0"}, 0, "反復回数: 0 \n", false},
        {{"--iterations", "150"}, 0, "反復回数: ", true},  // the method's own limit
        {{"--albedo-median-weight", "2"}, 2, "--albedo-median-weight" + refusal, false},
        {{"--albedo-mean-weight", "1"}, 2, "--albedo-mean-weight" + refusal, false},
        {{"--normal-median-weight", "0"}, 2, "--normal-median-weight" + refusal, false},
        {{"--normal-mean-weight", "3.5"}, 2, "--normal-mean-weight" + refusal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0] + " " + c.options[1]);
        TempDir out;
        std::vector<std::string> options = c.options;
        // The method follows the option under test, so the refusal must not depend on --method
        // being given first.
        options.insert(options.end(), {"--method", "robust", "--out", out.Path().string()});
        const ProcessResult run = Run(options);
        ASSERT_EQ(run.status, c.status) << run.err;
        if (c.status != 0) {
            EXPECT_EQ(run.err, "tevra-batch: " + c.said + "\n");
            EXPECT_TRUE(fs::is_empty(out.Path()));
            continue;
        }
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        // The iteration count may change only the refined map; the estimate stays the same byte
        // for byte.
        EXPECT_TRUE(ReadFile(out.Path() / estimated) == ReadFile(standard.Path() / estimated));
        // Comparing two truth values checks both directions: counts 1 and 0 must give a map that
        // differs from the reference, 150 must give the same one.
        EXPECT_EQ(ReadFile(out.Path() / refined) == ReadFile(standard.Path() / refined),
                  c.refinedLikeTheDefault);
        if (c.options[1] == "0") {  // no sweep: the refinement is the estimate
            EXPECT_TRUE(ReadFile(out.Path() / refined) == ReadFile(out.Path() / estimated));
        }
    }
}

// Least squares has no refinement: Iterate's weights and the iterations are refused by name,
// before anything is read, instead of being taken and ignored.
TEST_F(BatchMethodTest, LeastSquaresRefusesTheRefinementsOptionsByItsOwnName) {
    const std::string refusal =
        " は --method least-squares には使えません（最小二乗に仕上げはありません）";
    // The values themselves are acceptable: --iterations 3 runs with the default method above.
    // Status 2 therefore comes from the combination with least squares.
    for (const std::vector<std::string>& given : {std::vector<std::string>{"--iterations", "3"},
                                                  {"--albedo-median-weight", "2"},
                                                  {"--normal-mean-weight", "0.5"}}) {
        SCOPED_TRACE(given[0]);
        TempDir out;
        std::vector<std::string> options = given;
        options.insert(options.end(), {"--method", "least-squares", "--out", out.Path().string()});
        const ProcessResult run = Run(options);
        EXPECT_EQ(run.status, 2);
        // The whole error output is compared, so the refusal must be the only message and must
        // name the option that was given.
        EXPECT_EQ(run.err, "tevra-batch: " + given[0] + refusal + "\n");
        EXPECT_TRUE(fs::is_empty(out.Path()));
    }
}

// "median" is the beginning of the valid name "median-triple", so this also shows that a shortened
// name is not accepted. Nothing may be written before the refusal.
TEST_F(BatchMethodTest, UnknownMethodIsAUsageError) {
    TempDir out;
    const ProcessResult run = Run({"--method", "median", "--out", out.Path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(fs::is_empty(out.Path()));
}

}  // namespace
}  // namespace tevra
