// tevra-batch --export end to end: the exported maps against the Save series' own normal file,
// decoded by independent readers (stb_image for PNG, libtiff for TIFF).
#include <gtest/gtest.h>
#include <stb_image.h>
#include <tiffio.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "batch_run.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ReadDoubles;

// The file names and buffer sizes below count on this size. The fixture passes on just a light
// count, so the generator's default size has to stay 640 × 480.
constexpr int kW = 640;
constexpr int kH = 480;

// Gives an empty vector when the file does not open, which the caller's size check turns into a
// failure. The buffer is sized by kW and kH, not by the file's tags, so the picture must hold 640
// × 480 pixels of three interleaved 32-bit floats.
std::vector<float> ReadTiffFloats(const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return {};
    std::vector<float> values(static_cast<std::size_t>(kW) * kH * 3);
    for (std::uint32_t y = 0; y < kH; ++y)
        TIFFReadScanline(tif, values.data() + static_cast<std::size_t>(y) * kW * 3, y, 0);
    TIFFClose(tif);
    return values;
}

class BatchExportTest : public testing::BatchOnSetTest {
  protected:
    BatchExportTest() : BatchOnSetTest({.lightCount = 4}) {}
};

TEST_F(BatchExportTest, ExportsMatchTheSavedNormalsInBothConventions) {
    for (const char* axis : {"down", "up"}) {
        SCOPED_TRACE(axis);
        // The export folder differs per convention, while both runs write their Save series into
        // the same folder. The saved normals are the reference for both.
        const std::string folder = out.File(std::string("3d-") + axis);
        const auto result = Run(
            {"--iterations", "3", "-o", out.File("save"), "--export", folder, "--normal-y", axis});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("3D ツール用に書き出したファイル: 24 個"), std::string::npos)
            << result.out;
        // The saved files keep the "down" convention, so for "up" a saved y of 0.25 has to come
        // out as -0.25.
        const double ySign = std::string(axis) == "up" ? -1.0 : 1.0;
        for (const char* which : {"", "-new"}) {
            const std::vector<double> saved =
                ReadDoubles(out.File(std::string("save/ball") + which + ".640.480.normal.tev"));
            ASSERT_EQ(saved.size(), static_cast<std::size_t>(kW) * kH * 3);
            const std::string png = folder + "/ball" + which + "-normal.png";
            int w = 0, h = 0, n = 0;
            stbi_us* codes = stbi_load_16(png.c_str(), &w, &h, &n, 3);
            ASSERT_NE(codes, nullptr) << png;
            const std::vector<float> floats =
                ReadTiffFloats(folder + "/ball" + which + "-normal.tif");
            ASSERT_EQ(floats.size(), saved.size());
            double worst = 0.0;
            for (std::size_t i = 0; i < saved.size(); ++i) {
                const double value = i % 3 == 1 ? ySign * saved[i] : saved[i];
                // Undoes the 16-bit coding: code 0 is -1 and code 65535 is +1.
                worst = std::max(worst, std::abs(codes[i] / 65535.0 * 2.0 - 1.0 - value));
                // The TIFF has to be exact: the saved double rounded once to float, with no
                // tolerance.
                ASSERT_EQ(floats[i], static_cast<float>(value)) << i;
            }
            stbi_image_free(codes);
            // Neighbouring codes lie 2/65535 apart, so rounding to the nearest is off by at most
            // half of that. The 1e-12 leaves room for the double arithmetic.
            EXPECT_LE(worst, 1.0 / 65535.0 + 1e-12);
        }
        for (const char* name : {"ball-albedo.png", "ball-new-albedo.tif",
                                 "ball-needlenew-color.png", "ball-render-03.png"})
            EXPECT_TRUE(fs::is_regular_file(folder + "/" + name)) << name;
    }
}

TEST_F(BatchExportTest, BadConventionAndUnusableFolderAreRefusedBeforeComputing) {
    const auto usage = Run({"--no-iterate", "-o", out.File("save"), "--export", out.File("x"),
                            "--normal-y", "sideways"});
    EXPECT_EQ(usage.status, 2);
    const std::string blocker = out.File("taken");
    // An ordinary file already holds the name, so no folder can be made there.
    std::ofstream(blocker) << "a file";
    const auto failed = Run({"--no-iterate", "-o", out.File("save"), "--export", blocker});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("書き出しフォルダー"), std::string::npos) << failed.err;
    // Both runs share this save folder, so one check shows that neither got as far as writing its
    // normals.
    EXPECT_FALSE(fs::exists(out.File("save/ball.640.480.normal.tev")));
}

}  // namespace
}  // namespace tevra
