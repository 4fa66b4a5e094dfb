// Photographs in, normals out: a generated scene written as 16-bit PNG photographs of twice the
// frame size, imported, opened, computed and exported; the exported normal map, decoded by stb,
// matches the scene's true normals.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "commands/export.h"
#include "import_run.h"
#include "io/codecs/image_read.h"
#include "scene/scene_generator.h"
#include "scene_photos.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

// The mean angle in degrees between frame normals and the scene's true normals, where the scene
// is `scale` times the frame: at frame pixels whose photograph block and its neighbours lie
// inside one object, with the true normal averaged over the block.
double MeanErrorDegrees(const scene::Scene& s, int scale, const std::vector<Vec3>& frame) {
    const int w = s.width / scale, h = s.height / scale;
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inside = true;
            for (int dy = -1; dy <= scale; ++dy)
                for (int dx = -1; dx <= scale; ++dx) {
                    const int px = std::clamp(scale * x + dx, 0, s.width - 1);
                    const int py = std::clamp(scale * y + dy, 0, s.height - 1);
                    inside = inside && s.mask[static_cast<std::size_t>(py) * s.width + px];
                }
            if (!inside) continue;
            Vec3 truth;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    for (int k = 0; k < 3; ++k)
                        truth[k] += s.normals[static_cast<std::size_t>(scale * y + dy) * s.width +
                                              scale * x + dx][k];
            const double length =
                std::sqrt(truth[0] * truth[0] + truth[1] * truth[1] + truth[2] * truth[2]);
            const Vec3& n = frame[static_cast<std::size_t>(y) * w + x];
            const double dot = (truth[0] * n[0] + truth[1] * n[1] + truth[2] * n[2]) / length;
            sum += std::acos(std::clamp(dot, -1.0, 1.0)) * 180.0 / M_PI;
            ++count;
        }
    EXPECT_GT(count, 10000);
    return count > 0 ? sum / count : 0.0;
}

TEST(PhotoRoad, ImportComputeExportRecoversTheTrueNormals) {
    testing::TempDir dir;
    // Twice the frame in each direction: every frame pixel averages 2 × 2 photograph pixels.
    scene::SceneOptions options{.width = 1280, .height = 960, .lightCount = 5};
    const scene::Scene photo = scene::GenerateScene(options);
    std::vector<std::string> args = testing::WriteWidePngs(photo, dir.File("IMG_"));
    std::ostringstream lights;
    lights.precision(17);
    // The published convention of many sets: y up; --flip-y brings it back.
    for (const Vec3& l : photo.lights) lights << l[0] << " " << -l[1] << " " << l[2] << "\n";
    args.insert(args.end(), {"--lights", dir.Write("lights.txt", lights.str()), "--flip-y",
                             "--white", "65535", "-o", dir.File("set"), "-p", "obj", "-q"});
    const import::Outcome run = import::Import(args);
    ASSERT_EQ(run.status, 0) << run.err;

    testing::RecordingWindow window;
    CTevraView view(window);
    std::vector<std::string> selection;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("set")))
        selection.push_back(entry.path().string());
    view.OpenSelection(selection);
    ASSERT_EQ(view.m_pairCount, 5);
    view.OnCompute();
    ASSERT_TRUE(view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL)]);

    exporting::ExportOptions exportOptions;
    exportOptions.pictures = false;
    exporting::ExportResults(view, dir.Path().string(), exportOptions);
    int w = 0, h = 0, n = 0;
    stbi_us* codes = stbi_load_16(dir.File("obj-normal.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(codes, nullptr);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);

    // The decoded export against the true normals of the photograph, averaged per 2 × 2 block.
    std::vector<Vec3> exported(static_cast<std::size_t>(w) * h);
    for (std::size_t p = 0; p < exported.size(); ++p)
        for (int k = 0; k < 3; ++k) exported[p][k] = codes[p * 3 + k] / 65535.0 * 2.0 - 1.0;
    stbi_image_free(codes);
    const double imported = MeanErrorDegrees(photo, 2, exported);

    // The same scene made at the frame size and opened directly: the program's own error.
    options.width = 640;
    options.height = 480;
    const scene::Scene direct = scene::GenerateScene(options);
    const scene::SceneFiles files = scene::WriteScene(direct, dir.Path().string(), "direct");
    CTevraView directView(window);
    directView.OpenSelection(files.Selection());
    directView.OnCompute();
    std::vector<Vec3> computed(exported.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            computed[static_cast<std::size_t>(y) * w + x] = directView.m_normal[x][y];
    const double own = MeanErrorDegrees(direct, 1, computed);

    // After a short refinement the export adds the refined maps and a rendering per pair.
    view.m_iterations = 2;
    view.OnComputeIterate();
    ASSERT_TRUE(view.m_modeReady[static_cast<std::size_t>(view.MODE_RENDER)]);
    const std::vector<std::string> written =
        exporting::ExportResults(view, dir.File("set"), exporting::ExportOptions{});
    EXPECT_EQ(written.size(), 12u + 8u + 5u);
    EXPECT_TRUE(std::filesystem::exists(dir.File("set/obj-new-normal.tif")));
    const imageio::Image render = imageio::ReadImage(dir.File("set/obj-render-04.png"));
    EXPECT_GT(*std::max_element(render.samples.begin(), render.samples.end()), 100);

    // Importing adds no more than the 16-bit code and the averaging of the photograph's pixels.
    EXPECT_LT(imported, own + 0.25) << "imported " << imported << "°, direct " << own << "°";
}

}  // namespace
}  // namespace tevra
