// The batch tool at picture sizes other than 640 × 480: the whole pipeline as a child process on
// generated scenes, read back by independent readers (stb_image, libtiff).
#include <gtest/gtest.h>
#include <stb_image.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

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

// Every file under folder, by its path relative to it.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    return files;
}

// The listed output: path and size, one file a line after its heading.
std::map<std::string, std::uintmax_t> ListedFiles(const std::string& out) {
    std::map<std::string, std::uintmax_t> files;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            files[fs::path(line.substr(0, tab)).filename().string()] =
                std::stoull(line.substr(tab + 1));
    }
    return files;
}

std::uintmax_t BmpSize(int width, int height) {
    const std::uintmax_t stride = (24u * static_cast<std::uintmax_t>(width) + 31) / 32 * 4;
    return 54 + stride * static_cast<std::uintmax_t>(height);
}

struct TiffSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

TiffSize ReadTiffSize(const std::string& path) {
    TiffSize size;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return size;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &size.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &size.height);
    TIFFClose(tif);
    return size;
}

// Angular errors in degrees of a normal file against the truth, over the object pixels that
// face every light: there each measurement is ρ n · l, so the solve has no shadow to get wrong.
std::vector<double> LitErrors(const std::string& path, const scene::Scene& truth) {
    const std::string bytes = ReadFile(path);
    std::vector<double> values(bytes.size() / sizeof(double));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
    std::vector<double> errors;
    if (values.size() != 3u * truth.width * truth.height) return errors;
    for (std::size_t i = 0; i < truth.mask.size(); ++i) {
        if (!truth.mask[i]) continue;
        bool lit = true;
        for (const Vec3& light : truth.lights) {
            double facing = 0.0;
            for (int k = 0; k < 3; ++k) facing += light[k] * truth.normals[i][k];
            lit = lit && facing > 0.0;
        }
        if (!lit) continue;
        double dot = 0.0;
        for (int k = 0; k < 3; ++k) dot += values[3 * i + k] * truth.normals[i][k];
        errors.push_back(std::acos(std::clamp(dot, -1.0, 1.0)) * 180.0 / 3.141592653589793);
    }
    std::sort(errors.begin(), errors.end());
    return errors;
}

// Share of pixels where a decoded picture is lit exactly where the mask, read top row first or
// bottom row first, says there is an object.
double MaskAgreement(const std::vector<std::uint8_t>& rgb, const scene::Scene& s, bool flipped) {
    std::size_t agree = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * s.width + x;
            const int maskRow = flipped ? s.height - 1 - y : y;
            const bool object = s.mask[static_cast<std::size_t>(maskRow) * s.width + x] != 0;
            const bool lit = rgb[3 * p] != 0 || rgb[3 * p + 1] != 0 || rgb[3 * p + 2] != 0;
            agree += object == lit;
        }
    return static_cast<double>(agree) / static_cast<double>(s.mask.size());
}

class AnySizeTest : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    ProcessResult Run(const std::vector<std::string>& options,
                      const std::vector<std::string>& files) {
        return testing::RunBatch(options, files, m_scratch.Path().string());
    }
    TempDir m_input, m_scratch, m_out;
};

TEST_P(AnySizeTest, WholePipelineAtThePictureSize) {
    const auto [width, height] = GetParam();
    const scene::SceneOptions options{.width = width, .height = height, .lightCount = 4};
    const scene::Scene truth = scene::GenerateScene(options);
    const scene::SceneFiles files = scene::WriteScene(truth, m_input.Path().string(), "scene");
    const std::string size = std::to_string(width) + "." + std::to_string(height);

    // One thread and all threads, each with every step the tool has.
    const fs::path single = m_out.Path() / "single";
    const fs::path all = m_out.Path() / "all";
    const auto run = [&](const fs::path& folder, const char* threads) {
        return Run({"--out", folder.string(), "--iterations", "3", "--threads", threads, "--export",
                    (folder / "3d").string(), "--surface", "--ground-truth", files.normals,
                    "--mask", files.mask, "--error-pictures"},
                   files.Selection());
    };
    const ProcessResult one = run(single, "1");
    ASSERT_EQ(one.status, 0) << one.err;
    const ProcessResult many = run(all, "0");
    ASSERT_EQ(many.status, 0) << many.err;
    const auto singleFiles = FilesUnder(single);
    const auto allFiles = FilesUnder(all);
    EXPECT_EQ(singleFiles.size(), allFiles.size());
    for (const auto& [name, bytes] : singleFiles) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(allFiles.count(name));
        EXPECT_TRUE(allFiles.at(name) == bytes);  // the same bits for any thread count
    }

    // Names and sizes: 16 pictures, 2 normal files, 4 renderings, 2 error pictures, 3 surface
    // files, then the export.
    const auto listed = ListedFiles(one.out);
    int bmps = 0;
    for (const auto& [name, bytes] : listed) {
        SCOPED_TRACE(name);
        const fs::path path = fs::exists(single / name) ? single / name : single / "3d" / name;
        EXPECT_EQ(fs::file_size(path), bytes);
        if (name.ends_with(".bmp")) {
            ++bmps;
            EXPECT_EQ(bytes, BmpSize(width, height));
            int w = 0, h = 0, channels = 0;
            stbi_uc* data = stbi_load((single / name).c_str(), &w, &h, &channels, 3);
            ASSERT_NE(data, nullptr);
            stbi_image_free(data);
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
        }
    }
    EXPECT_EQ(bmps, 22);
    const std::uintmax_t normalBytes = 24u * static_cast<std::uintmax_t>(width) * height;
    EXPECT_EQ(listed.at("scene." + size + ".normal.tev"), normalBytes);
    EXPECT_EQ(listed.at("scene-new." + size + ".normal.tev"), normalBytes);
    for (const char* name : {"scene-new-height.tif", "scene-new-height.png", "scene-new-mesh.ply",
                             "scene-normal.png", "scene-new-albedo.tif"})
        EXPECT_TRUE(listed.count(name)) << name;

    // The albedo picture the right way up: lit where the mask has objects, not upside down.
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load((single / "scene-albedo-color.bmp").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    const std::vector<std::uint8_t> albedo(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    const double upright = MaskAgreement(albedo, truth, false);
    const double flipped = MaskAgreement(albedo, truth, true);
    // A few percent of the object pixels lie in shadow under the lights Compute picks and stay
    // black; upside down, the spheres miss each other by a third of the frame.
    EXPECT_GT(upright, 0.95) << flipped;
    EXPECT_LT(flipped, upright - 0.2);

    // The exported pictures have the size too (16-bit PNG through stb, float TIFF through
    // libtiff).
    stbi_us* normal16 =
        stbi_load_16((single / "3d" / "scene-normal.png").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(normal16, nullptr);
    stbi_image_free(normal16);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    for (const fs::path& tif :
         {single / "3d" / "scene-new-normal.tif", single / "scene-new-height.tif"}) {
        const TiffSize t = ReadTiffSize(tif.string());
        EXPECT_EQ(t.width, static_cast<std::uint32_t>(width)) << tif;
        EXPECT_EQ(t.height, static_cast<std::uint32_t>(height)) << tif;
    }

    // Noise-free pictures differ from the true shading only by the rounding to whole grey
    // levels, at most 0.5 a channel against values of tens to 255; through the inverse of a
    // light triple that turns a normal by well under a degree. A wrong pixel or row order, or a
    // row stride that drifts, is off by tens of degrees.
    const std::vector<double> errors =
        LitErrors((single / ("scene." + size + ".normal.tev")).string(), truth);
    ASSERT_GT(errors.size(), truth.mask.size() / 20);
    std::printf("%zu lit pixels: median %.3f°, max %.3f°\n", errors.size(),
                errors[errors.size() / 2], errors.back());
    EXPECT_LT(errors[errors.size() / 2], 0.5);
    EXPECT_LT(errors.back(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnySizeTest,
                         ::testing::Values(std::pair{333, 201}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

class AnySizeRefusalTest : public ::testing::Test {
  protected:
    ProcessResult Run(std::vector<std::string> arguments) {
        return RunProcess(TEVRA_BATCH_PATH, arguments, m_scratch.Path().string());
    }
    TempDir m_input, m_scratch, m_out;
};

TEST_F(AnySizeRefusalTest, SizesThatCannotMakeOneRun) {
    const auto write = [&](int width, int height, const std::string& prefix) {
        scene::SceneOptions options{.width = width, .height = height};
        return testing::WriteGeneratedScene(options, m_input.Path().string(), prefix);
    };
    const scene::SceneFiles small = write(33, 21, "mixed");
    const scene::SceneFiles large = write(40, 30, "mixedlarge");
    std::vector<std::string> mixed = {small.images[0], small.images[1], large.images[2],
                                      large.images[3]};
    mixed.insert(mixed.end(), small.lights.begin(), small.lights.end());
    // Files of the names' length, holes only: the memory is checked before any file is read.
    // Names that claim more than their files hold, or a size past any int, are told as such.
    std::vector<std::string> huge, cut, overlong;
    for (int i = 0; i < 3; ++i) {
        const std::string index = std::to_string(i);
        huge.push_back(m_input.Write("huge." + index + ".100000.100000.uchar.img.tev", ""));
        fs::resize_file(huge.back(), std::uintmax_t{100000} * 100000 * 3);
        cut.push_back(
            m_input.Write("cut." + index + ".20000.20000.uchar.img.tev", std::string(100, '\x40')));
        overlong.push_back(m_input.Write("long." + index + ".99999999999.1.uchar.img.tev", "abc"));
        for (const std::string prefix : {"huge.", "cut.", "long."}) {
            std::vector<std::string>& files = prefix == "huge."  ? huge
                                              : prefix == "cut." ? cut
                                                                 : overlong;
            files.push_back(m_input.Write(prefix + index + ".light.tev", "0\n0\n1\n"));
        }
    }

    struct Case {
        const char* name;
        std::vector<std::string> files;
        int status;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"two sizes",
         mixed,
         2,
         {"画像ファイルの大きさがそろっていません", "33×21（2 個）", "40×30（2 個）",
          large.images[3]}},
        {"more than the memory", huge, 1, {"メモリが足りません", "100000×100000"}},
        {"names claiming more than their files hold",
         cut,
         1,
         {cut[0], "画像ファイルが短すぎます（1,200,000,000 バイトが必要ですが、100 バイトしか"}},
        {"a width past any int", overlong, 2, {overlong[0], "大きすぎて読めません"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = m_out.Path() / "out";
        std::vector<std::string> arguments = {"--out", out.string()};
        arguments.insert(arguments.end(), c.files.begin(), c.files.end());
        const ProcessResult run = Run(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        if (c.files != huge) {
            EXPECT_EQ(run.err.find("メモリが足りません"), std::string::npos) << run.err;
        }
        EXPECT_EQ(run.err.find("2147483647"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out));  // refused before anything was made
    }
}

// The smallest picture: one pixel, every file of the estimate at its exact size.
TEST_F(AnySizeRefusalTest, OnePixelPicture) {
    scene::SceneOptions options{.width = 1, .height = 1};
    const scene::SceneFiles files =
        testing::WriteGeneratedScene(options, m_input.Path().string(), "dot");
    const ProcessResult run = testing::RunBatch({"--out", m_out.Path().string(), "--no-iterate"},
                                                files.Selection(), m_scratch.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto listed = ListedFiles(run.out);
    EXPECT_EQ(listed.size(), 9u);
    for (const auto& [name, bytes] : listed)
        EXPECT_EQ(bytes, name.ends_with(".bmp") ? 58u : 24u) << name;  // one padded row; 3 doubles
    EXPECT_TRUE(listed.count("dot.1.1.normal.tev"));
}

// A picture without neighbours: Iterate has nothing to blend, and says so plainly before
// anything is read; the estimate alone and the robust method still run.
TEST_F(AnySizeRefusalTest, OnePixelPictureRefusesIterateOnly) {
    struct Case {
        int width, height;
        std::vector<std::string> options;
        int status;
    };
    const Case cases[] = {
        {1, 1, {}, 2},
        {1, 1, {"--iterations", "1"}, 2},
        {1, 1, {"--no-iterate"}, 0},
        {1, 1, {"--method", "robust"}, 0},
        {1, 2, {"--iterations", "2"}, 0},
        {2, 1, {"--iterations", "2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     (c.options.empty() ? "" : c.options[0]));
        const scene::SceneOptions options{.width = c.width, .height = c.height};
        TempDir input;
        const scene::SceneFiles files =
            testing::WriteGeneratedScene(options, input.Path().string(), "dot");
        const fs::path out = m_out.Path() / "out";
        fs::remove_all(out);
        std::vector<std::string> arguments = {"--out", out.string(), "-q"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult run =
            testing::RunBatch(arguments, files.Selection(), m_scratch.Path().string());
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.find("バグ"), std::string::npos) << run.err;
        if (c.status == 2) {
            EXPECT_EQ(run.err,
                      "tevra-batch: 1 × 1 の画像には近傍の画素が無いので、反復計算は"
                      "できません。--no-iterate で推定だけを書き出すか、--method "
                      "robust を使ってください\n");
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

}  // namespace
}  // namespace tevra
