// Writing the surface: the preview codes, the float heights, and the workspace's choice of
// normals, read back through the picture readers.
#include "export/surface_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/surface_command.h"
#include "io/codecs/image_read.h"
#include "io/formats/file_error.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"
#include "surface/surface_error.h"
#include "workspace/tevra_view.h"

namespace tevra::surface {
namespace {

// Checks surface output at two levels: the conversion of a height map to preview codes and float
// samples, and ExportSurface run on a small workspace view. The 3 × 2 map built here has its last
// pixel outside the domain, which must come out as 0 in the preview and as NaN in the samples. The
// workspace tests flag a stage as ready, set output paths and then check the summary or read the
// files back. Bad input must end in SurfaceError or FileError.
HeightMap RampMap() {
    HeightMap map;
    map.width = 3;
    map.height = 2;
    map.heights = {-1.0, 0.0, 3.0, 0.0, 1.0, 0.0};
    map.domain = {1, 1, 1, 1, 1, 0};
    return map;
}

TEST(SurfaceExportTest, PreviewSpansTheDomainAndLeavesTheRestBlack) {
    HeightMap map = RampMap();
    // The domain's range is stretched over 1 to 65535, leaving 0 for outside. Here it runs from -1
    // to 3, so height 0 gives 1 + 65534 / 4 = 16384.5, rounded to 16385, and height 1 gives 32768.
    EXPECT_EQ(HeightPreview(map), (std::vector<std::uint16_t>{1, 16385, 65535, 16385, 32768, 0}));
    // A flat domain has no range to divide by, so its pixels take the middle code.
    map.heights = {2.0, 2.0, 2.0, 2.0, 2.0, 0.0};
    EXPECT_EQ(HeightPreview(map),
              (std::vector<std::uint16_t>{32768, 32768, 32768, 32768, 32768, 0}));
    const std::vector<float> samples = HeightSamples(RampMap());
    EXPECT_EQ(samples[2], 3.0f);
    EXPECT_TRUE(std::isnan(samples[5]));
}

// A 8 × 6 workspace with a flat 6 × 4 patch in the estimated maps and a tilted one in the
// refined.
class WorkspaceExportTest : public ::testing::Test {
  protected:
    // The patch covers x 1 to 6 and y 1 to 4, 24 pixels, with a border of one pixel left as
    // background.
    void SetUp() override {
        for (int x = 1; x < 7; ++x)
            for (int y = 1; y < 5; ++y) {
                view.m_normal[x][y] = Vec3{{0.0, 0.0, 1.0}};
                view.m_albedo[x][y] = Vec3{{100.0, 50.0, 25.0}};
                // A unit normal with slope 0.6 / 0.8 = 0.75 along x and none along y.
                view.m_normalNew[x][y] = Vec3{{0.6, 0.0, 0.8}};
                view.m_albedoNew[x][y] = Vec3{{200.0, 150.0, 125.0}};
            }
    }
    // Declared before the view, which is constructed with it.
    tevra::testing::RecordingWindow window;
    CTevraView view{window, 8, 6};
    tevra::testing::TempDir dir;
};

TEST_F(WorkspaceExportTest, UsesRefinedNormalsWhenIterateHasRun) {
    SurfaceOptions options;
    EXPECT_THROW(ExportSurface(view, options), SurfaceError);  // nothing computed yet

    view.m_modeReady[view.MODE_NORMAL] = 1;
    // The flag picks the file names: false gives scene-height.tif, true gives
    // scene-new-height.tif. The choice of normals is made by ExportSurface from the ready flags.
    SetDefaultSurfacePaths(dir.Path().string(), "scene", false, options);
    SurfaceSummary estimated = ExportSurface(view, options);
    EXPECT_FALSE(estimated.refined);
    EXPECT_EQ(estimated.domainPixels, 24u);
    EXPECT_EQ(estimated.vertices, 24u);
    // Each quad is cut into two triangles, 5 × 3 × 2 = 30.
    EXPECT_EQ(estimated.triangles, 30u);  // 5 × 3 quads
    EXPECT_NEAR(estimated.highest - estimated.lowest, 0.0, 1e-12);
    EXPECT_EQ(estimated.written,
              (std::vector<std::string>{dir.File("scene-height.tif"), dir.File("scene-height.png"),
                                        dir.File("scene-mesh.ply")}));

    // Both stages are now ready, and the refined one must win.
    view.m_modeReady[view.MODE_NORMAL_NEW] = 1;
    view.m_albedoNew[0][0] = Vec3{{3.0, 0.0, 0.0}};  // spread into the background
    SetDefaultSurfacePaths(dir.Path().string(), "scene", true, options);
    const SurfaceSummary refined = ExportSurface(view, options);
    EXPECT_TRUE(refined.refined);
    EXPECT_EQ(refined.domainPixels, 24u);
    // Six columns are five steps of 0.75 apart, 3.75 in all.
    EXPECT_NEAR(refined.highest - refined.lowest, 5 * 0.75, 1e-9);
    const imageio::FloatImage heights = imageio::ReadFloatTiff(dir.File("scene-new-height.tif"));
    ASSERT_EQ(heights.width, 8);
    ASSERT_EQ(heights.height, 6);
    ASSERT_EQ(heights.channels, 1);
    EXPECT_TRUE(std::isnan(heights.samples[0]));
    // h falls toward +x by 0.75 a pixel (n_x > 0).
    EXPECT_NEAR(heights.samples[8 + 3] - heights.samples[8 + 2], -0.75, 1e-6);
    const imageio::Image preview = imageio::ReadImage(dir.File("scene-new-height.png"));
    EXPECT_EQ(preview.bitDepth, 16);
    // The surface falls toward +x, so the patch's first column is the highest and takes 65535, its
    // last takes 1, and the background stays 0.
    EXPECT_EQ(preview.At(1, 1, 0), 65535);
    EXPECT_EQ(preview.At(6, 1, 0), 1);
    EXPECT_EQ(preview.At(0, 0, 0), 0);
}

TEST_F(WorkspaceExportTest, AlbedoDomainIsTidied) {
    view.m_modeReady[view.MODE_NORMAL] = 1;
    view.m_albedo[3][2] = Vec3{};                    // a shadow hole: filled
    view.m_albedo[0][5] = Vec3{{10.0, 10.0, 10.0}};  // a speck: dropped
    SurfaceOptions options;
    options.mesh = dir.File("m.ply");
    EXPECT_EQ(ExportSurface(view, options).domainPixels, 24u);
}

TEST(TidyDomainTest, FillsHolesAndDropsSpecks) {
    // 7 × 7: a ring of 5 × 5 with a hole in the middle, a notch open to the border stays open.
    std::vector<std::uint8_t> domain(49, 0);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x) domain[y * 7 + x] = 1;
    domain[3 * 7 + 3] = 0;  // enclosed
    domain[1 * 7 + 3] = 0;  // on the ring's edge, reached from outside
    // Copied after both pixels are cleared, so the notch stays 0 in the expected result and just
    // the enclosed hole is set.
    std::vector<std::uint8_t> expected = domain;
    expected[3 * 7 + 3] = 1;
    TidyDomain(domain, 7, 7);
    EXPECT_EQ(domain, expected);
    // A part of kMinPartPixels − 1 pixels goes, one of kMinPartPixels stays.
    for (int size : {kMinPartPixels - 1, kMinPartPixels}) {
        // The row is 40 pixels long, so kMinPartPixels must not exceed 40 or the loop below would
        // write past its end.
        std::vector<std::uint8_t> line(40, 0);
        for (int x = 0; x < size; ++x) line[static_cast<std::size_t>(x)] = 1;
        TidyDomain(line, 40, 1);
        EXPECT_EQ(line[0], size >= kMinPartPixels ? 1 : 0) << size;
    }
}

TEST_F(WorkspaceExportTest, MaskFileReplacesTheAlbedoDomain) {
    view.m_modeReady[view.MODE_NORMAL] = 1;
    // One byte per pixel, row-major: 8 × 6 = 48, with (x, y) at 8 * y + x.
    std::string mask(48, '\0');
    mask[8 * 2 + 3] = 1;
    mask[8 * 2 + 4] = 7;  // any non-zero byte is inside
    SurfaceOptions options;
    options.maskFile = dir.Write("scene.mask", mask);
    options.mesh = dir.File("m.ply");
    const SurfaceSummary summary = ExportSurface(view, options);
    EXPECT_EQ(summary.domainPixels, 2u);
    EXPECT_EQ(summary.vertices, 2u);
    // A triangle needs pixels from two rows; two side by side give vertices but no face.
    EXPECT_EQ(summary.triangles, 0u);

    // Two bytes where 48 are needed: a mask of the wrong size is refused.
    options.maskFile = dir.Write("short.mask", "\1\1");
    EXPECT_THROW(ExportSurface(view, options), FileError);
}

TEST_F(WorkspaceExportTest, BadOutputsAreReportedNotCrashed) {
    view.m_modeReady[view.MODE_NORMAL] = 1;
    SurfaceOptions options;
    options.mesh = dir.File("m.ply");
    options.pixelScale = -2.0;
    EXPECT_THROW(ExportSurface(view, options), SurfaceError);
    // The scale is made valid again so that the last check below can fail for the empty domain
    // alone.
    options.pixelScale = 1.0;
    // Each output path is tried by itself in fresh options, so a failure to write one is not
    // hidden by another.
    for (std::string SurfaceOptions::*field :
         {&SurfaceOptions::heightTiff, &SurfaceOptions::heightPreview, &SurfaceOptions::mesh}) {
        SurfaceOptions bad;
        bad.*field = dir.File("missing-folder/out");
        EXPECT_THROW(ExportSurface(view, bad), FileError);
    }
    // All-zero albedo: nothing to integrate.
    view.m_albedo.Allocate(8, 6);
    EXPECT_THROW(ExportSurface(view, options), SurfaceError);
}

}  // namespace
}  // namespace tevra::surface
