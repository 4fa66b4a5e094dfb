/*
 * Checks the angular error figures that batch::ReportAccuracy prints, the error picture it writes
 * and its rejection of a short reference file. The fixture fills a 4 × 1 view by hand with normals
 * at known angles from one true direction and saves that truth to a temporary file, so no
 * estimation runs. Each test sets its own options, then judges the output stream, the returned
 * paths or the exception.
 */
#include "batch/accuracy_report.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "io/formats/file_error.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

// A normal file of one row, in the layout Save writes.
std::string NormalFile(const std::vector<Vec3>& normals) {
    std::string bytes;
    for (const Vec3& n : normals)
        for (int k = 0; k < 3; ++k) {
            char raw[8];
            std::memcpy(raw, &n[k], 8);  // the test machine is little-endian, as the file
            bytes.append(raw, 8);
        }
    return bytes;
}

// Four pixels whose estimates are 0°, 45°, 90° and 30° from the truth (0, 0, 1).
struct KnownErrors : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingWindow window;
    // Initialised from window, which must therefore stay declared above it.
    CTevraView view{window, 4, 1};
    std::string truth;
    void SetUp() override {
        const double s = std::sqrt(0.5);
        view.m_normal[0][0] = Vec3{{0, 0, 1}};
        view.m_normal[1][0] = Vec3{{s, 0, s}};
        view.m_normal[2][0] = Vec3{{0, -1, 0}};
        view.m_normal[3][0] = Vec3{{0.5, 0, std::sqrt(0.75)}};
        // Only the estimate is marked ready, so no refined figures may appear.
        view.m_modeReady[view.MODE_NORMAL] = 1;
        truth =
            dir.Write("truth.4.1.normal.tev", NormalFile(std::vector<Vec3>(4, Vec3{{0, 0, 1}})));
    }
};

TEST_F(KnownErrors, PrintsTheFiguresOfTheMapsThisRunMade) {
    std::ostringstream out;
    batch::AccuracyOptions options;
    options.groundTruth = truth;
    EXPECT_TRUE(batch::ReportAccuracy(view, options, out).empty());
    // Sorted errors are 0, 30, 45, 90; rank 0.9 × 3 = 2.7 gives 45 + 0.7 × 45 = 76.5.
    const std::string text = out.str();
    // Mean (0 + 45 + 90 + 30) / 4, median (30 + 45) / 2, 90th percentile at rank 2.7.
    EXPECT_NE(text.find("推定された法線: 平均 41.250  中央値 37.500  90%点 76.500  （4 画素）"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("更新された法線"), std::string::npos) << "Iterate did not run";
}

TEST_F(KnownErrors, MaskChoosesThePixelsAndPicturesFollowTheRamp) {
    // The explicit length keeps the leading zero byte from ending the string. Pixels 1 and 2
    // remain: (45 + 90) / 2 = 67.5.
    const std::string mask = dir.Write("m.mask", std::string("\0\1\1\0", 4));
    std::ostringstream out;
    batch::AccuracyOptions options;
    options.groundTruth = truth;
    options.mask = mask;
    options.errorPictures = true;
    options.errorScaleDegrees = 90.0;
    options.outputFolder = dir.Path().string();
    const auto written = batch::ReportAccuracy(view, options, out);
    EXPECT_NE(out.str().find("平均 67.500"), std::string::npos) << out.str();
    ASSERT_EQ(written, std::vector<std::string>{dir.File("tevradata-error.bmp")});
    int w = 0, h = 0, channels = 0;
    unsigned char* rgb = stbi_load(written[0].c_str(), &w, &h, &channels, 3);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 1);
    // 45° is half the 90° scale, 90° its red end; masked-out pixels stay black, even pixel 3 with
    // its 30° error.
    const unsigned char expected[4][3] = {{0, 0, 0}, {0, 255, 127}, {255, 0, 0}, {0, 0, 0}};
    for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[x * 3 + c], expected[x][c]) << x << "," << c;
    stbi_image_free(rgb);
}

TEST_F(KnownErrors, ShortReferenceFileIsAFileError) {
    batch::AccuracyOptions options;
    // Four pixels need 4 × 24 = 96 bytes.
    options.groundTruth = dir.Write("short.tev", std::string(40, '\0'));
    std::ostringstream out;
    EXPECT_THROW(batch::ReportAccuracy(view, options, out), FileError);
}

}  // namespace
}  // namespace tevra
