// The batch tool's height map and mesh options, run as a child process on a generated scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "batch_run.h"
#include "scene/scene_generator.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::TempDir;

// The scene is rendered once for the whole suite, while the two temporary folders belong to each
// test, so files written by one test can't satisfy the checks of another.
class SurfaceStepTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_set = new testing::WrittenScene(scene::SceneOptions{.lightCount = 4});
    }
    static void TearDownTestSuite() { delete s_set; }

    // Adds the generated set's selection to the given options. The scratch folder is kept apart
    // from m_out, which therefore serves for results alone.
    ProcessResult Run(std::vector<std::string> arguments) {
        return testing::RunBatch(std::move(arguments), s_set->files.Selection(),
                                 m_scratch.Path().string());
    }
    std::string Out(const std::string& name) const { return (m_out.Path() / name).string(); }

    // Owned by the suite: made in SetUpTestSuite and deleted in TearDownTestSuite. The tests share
    // it, so they must not change it or its files.
    static inline testing::WrittenScene* s_set = nullptr;
    TempDir m_scratch;
    TempDir m_out;
};

// Vertex and face counts of a PLY file by the independent reader; -1 when it refused the file.
std::pair<long, long> PlyCounts(const std::string& path) {
    const std::string command =
        std::string("python3 '") + TEVRA_PLY_READER + "' --summary '" + path + "'";
    // The deleter closes the pipe if anything below throws; on the normal path the explicit pclose
    // takes over.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {-1, -1};
    std::string text;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
    // release() gives up ownership first, so the pipe is closed once and the reader's exit status
    // can be seen here. A reader that fails gives -1 for both counts.
    if (::pclose(pipe.release()) != 0) return {-1, -1};
    std::istringstream in(text);
    std::string word;
    // The summary is read as word, number, word, number. With empty output the first read fails
    // and both counts stay -1.
    long vertices = -1, faces = -1;
    in >> word >> vertices >> word >> faces;
    return {vertices, faces};
}

// Pixels of the mask, and 2 × 2 blocks wholly inside it.
std::pair<long, long> MaskCounts(const scene::Scene& s) {
    long pixels = 0, blocks = 0;
    const auto in = [&](int x, int y) { return s.mask[static_cast<std::size_t>(y) * s.width + x]; };
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Adds the mask value itself, which is a count as long as the mask holds just 0 and 1.
            pixels += in(x, y);
            // A block is counted at its upper left pixel, so the last column and row start none;
            // the test also keeps in() within the mask. A full 3 × 3 mask has 9 pixels and 4
            // blocks.
            if (x + 1 < s.width && y + 1 < s.height)
                blocks += in(x, y) && in(x + 1, y) && in(x, y + 1) && in(x + 1, y + 1);
        }
    return {pixels, blocks};
}

TEST_F(SurfaceStepTest, WritesHeightMapPreviewAndMeshOfTheObject) {
    // Without refinement the results come from the estimated normals and their names lack "new".
    const ProcessResult run = Run({"--out", m_out.Path().string(), "--no-iterate", "--surface",
                                   "--surface-mask", s_set->files.mask, "--pixel-scale", "0.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"scene-height.tif", "scene-height.png", "scene-mesh.ply"}) {
        EXPECT_TRUE(fs::is_regular_file(Out(name))) << name;
        EXPECT_NE(run.out.find(Out(name) + "\t"), std::string::npos) << run.out;  // listed
    }
    EXPECT_NE(run.out.find("推定された法線から poisson"), std::string::npos) << run.out;
    // PlyCounts needs python3. Skipping this late still keeps the checks above, which don't depend
    // on it.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const auto [pixels, blocks] = MaskCounts(s_set->scene);
    // One vertex per mask pixel and two triangles per full block: a full 3 × 3 mask would give 9
    // vertices and 8 faces.
    EXPECT_EQ(PlyCounts(Out("scene-mesh.ply")), std::make_pair(pixels, 2 * blocks));
}

TEST_F(SurfaceStepTest, RefinedNormalsGiveTheNewNamesAndSingleFilesTheirOwn) {
    const std::string mesh = (m_scratch.Path() / "own.ply").string();
    // Asks for the preview and the mesh by path, without --surface, so neither gets a default
    // name.
    const ProcessResult run =
        Run({"--out", m_out.Path().string(), "--iterations", "2", "--height-preview",
             Out("preview.png"), "--mesh", mesh, "--integrator", "fc", "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(Out("preview.png")));
    EXPECT_TRUE(fs::is_regular_file(mesh));
    // Has to be checked before the second run, which writes this very file into the same folder.
    EXPECT_FALSE(fs::exists(Out("scene-new-height.tif")));  // --surface was not given
    EXPECT_TRUE(run.out.empty()) << run.out;
    const ProcessResult all =
        Run({"--out", m_out.Path().string(), "--iterations", "2", "--surface", "--mesh", mesh});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("更新された法線から poisson"), std::string::npos) << all.out;
    EXPECT_TRUE(fs::is_regular_file(Out("scene-new-height.tif")));
    EXPECT_TRUE(fs::is_regular_file(Out("scene-new-height.png")));
    EXPECT_FALSE(fs::exists(Out("scene-new-mesh.ply")));  // --mesh names it
}

// Status 2 stands for a bad option value, status 1 for a file that can't be read or written.
TEST_F(SurfaceStepTest, BadOptionsAndFilesEndWithAStatusAndAReason) {
    const std::string missing = (m_scratch.Path() / "no-such.mask").string();
    // Can't be created because its parent folder doesn't exist. The zero pixel scale row uses it
    // too and still expects status 2, so option values have to be judged before output paths.
    const std::string unwritable = (m_out.Path() / "no-folder" / "mesh.ply").string();
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int status;
        std::string message;
        // Whether the completion line is expected on standard output; false means that the run
        // stopped before it.
        bool computes;
    };
    const Case cases[] = {
        {"unknown integrator", {"--surface", "--integrator", "sfs"}, 2, "--integrator", false},
        {"zero pixel scale",
         {"--mesh", unwritable, "--pixel-scale", "0"},
         2,
         "--pixel-scale",
         false},
        {"missing mask",
         {"--surface", "--surface-mask", missing},
         1,
         "ファイル「" + missing + "」",
         false},
        // Found before computing: a run must not fail at its last step for a missing folder.
        {"unwritable mesh",
         {"--mesh", unwritable},
         1,
         "「" + unwritable + "」に書き出せません",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> options = {"--out", m_out.Path().string(), "--no-iterate"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const ProcessResult run = Run(options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("計算が終了しました") != std::string::npos, c.computes) << run.out;
    }
}

}  // namespace
}  // namespace tevra
