// Data sets in their published layouts, imported: placement without loss, masks and true normals
// placed exactly as the images, per-channel intensities, the selection of lights, the placement
// undone by the export, and the inputs that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/export.h"
#include "dataset_fixtures.h"
#include "import/import_error.h"
#include "import/light_selection.h"
#include "import/reference_input.h"
#include "import/sphere_calibration.h"
#include "import_run.h"
#include "io/codecs/image_read.h"
#include "io/codecs/image_write.h"
#include "io/codecs/source_geometry.h"
#include "io/formats/file_error.h"
#include "support/files.h"
#include "support/recording_window.h"
#include "workspace/tevra_view.h"

namespace tevra::import {
namespace {

namespace fs = std::filesystem;
using testing::ReadDoubles;
using testing::ReadFile;
using testing::SphereSet;
using testing::TempDir;

double AngleDegrees(const Vec3& a, const Vec3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    return std::acos(std::clamp(dot / (la * lb), -1.0, 1.0)) * 180.0 / std::acos(-1.0);
}

TEST(DatasetImport, DiligentFolderPlacesImagesMaskAndTruthAlikeWithoutResampling) {
    TempDir dir;
    const SphereSet set;
    const std::string folder = testing::WriteDiligentFolder(dir, "ball", set);
    const std::string out = dir.File("set");
    const Outcome run =
        Import({"--dataset", folder, "--select", "4", "--size", "48x32", "-o", out, "-p", "ball"});
    ASSERT_EQ(run.status, 0) << run.err;

    // The object (x 49..71, y 19..41) fits: cut to 48 × 32 as near the middle as it allows.
    const imageio::SourceGeometry g = imageio::ReadSourceGeometry(out + "/ball.placement.txt");
    EXPECT_FALSE(g.Resampled());
    EXPECT_EQ(g.sourceWidth, 90);
    EXPECT_EQ(g.source.x, 24);
    EXPECT_EQ(g.source.y, 19);
    EXPECT_EQ(g.target.width, 48);
    EXPECT_EQ(g.target.height, 32);

    const std::string mask = ReadFile(out + "/ball.mask.48.32.uchar");
    const std::vector<double> truth = ReadDoubles(out + "/ball.48.32.gtnormal.tev");
    ASSERT_EQ(mask.size(), 48u * 32u);
    ASSERT_EQ(truth.size(), 48u * 32u * 3u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * 48 + x;
            const int sx = x + g.source.x, sy = y + g.source.y;
            ASSERT_EQ(mask[p] != 0, set.Inside(sx, sy)) << x << "," << y;
            const Vec3 n = set.Normal(sx, sy);  // y down: the file's y up negated back, exactly
            for (int k = 0; k < 3; ++k) ASSERT_EQ(truth[p * 3 + k], n[k]) << x << "," << y;
        }

    // The sphere's centre pixel: every channel divided by its own intensity, so a white object
    // has equal channels; its light is the one selected first (nearest the view).
    const std::string image = ReadFile(out + "/ball.0.48.32.uchar.img.tev");
    const std::size_t centre =
        (static_cast<std::size_t>(30 - g.source.y) * 48 + (60 - g.source.x)) * 3;
    EXPECT_GT(static_cast<unsigned char>(image[centre]), 200);
    for (int c = 1; c < 3; ++c)
        EXPECT_NEAR(static_cast<unsigned char>(image[centre + c]),
                    static_cast<unsigned char>(image[centre]), 1);
    std::istringstream light(ReadFile(out + "/ball.0.light.tev"));
    Vec3 l;
    light >> l[0] >> l[1] >> l[2];
    EXPECT_LT(AngleDegrees(l, set.lights[0]), 1e-12);
    EXPECT_FALSE(fs::exists(out + "/ball.4.48.32.uchar.img.tev"));
}

TEST(DatasetImport, ListLayoutOfTgaFilesIsPaddedExactly) {
    TempDir dir;
    const SphereSet set;
    const std::string list = testing::WriteListLayout(dir, "psm", set);
    const std::string out = dir.File("set");
    const Outcome run = Import({"--dataset", list, "-o", out, "-p", "obj", "-q"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 90 × 70 is centred in 640 × 480 on black; 8-bit values come through unchanged.
    const int ox = (640 - 90) / 2, oy = (480 - 70) / 2;
    const imageio::Image source = imageio::ReadImage(dir.File("psm/obj/obj.3.tga"));
    const std::string frame = ReadFile(out + "/obj.3.640.480.uchar.img.tev");
    const std::string mask = ReadFile(out + "/obj.mask.640.480.uchar");
    ASSERT_EQ(frame.size(), 640u * 480u * 3u);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool in = x >= ox && x < ox + 90 && y >= oy && y < oy + 70;
            const std::size_t p = static_cast<std::size_t>(y) * 640 + x;
            ASSERT_EQ(mask[p] != 0, in && set.Inside(x - ox, y - oy)) << x << "," << y;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(static_cast<unsigned char>(frame[p * 3 + c]),
                          in ? source.At(x - ox, y - oy, c) : 0)
                    << x << "," << y;
        }
    EXPECT_FALSE(fs::exists(out + "/obj.640.480.gtnormal.tev"));
}

struct SelectionCase {
    std::vector<Vec3> lights;
    int count;
    std::vector<int> chosen;
};

TEST(SelectSpreadLights, StartsNearestTheViewThenTakesTheFarthest) {
    const SelectionCase cases[] = {
        // 45° from the first for all three; ties keep the earlier light.
        {{Vec3{{1, 0, 1}}, Vec3{{0, 0, 1}}, Vec3{{-1, 0, 1}}, Vec3{{0, 1, 1}}}, 3, {1, 0, 2}},
        {{Vec3{{0.1, 0, 1}}, Vec3{{0.2, 0, 1}}, Vec3{{-3, 0, 1}}, Vec3{{0, 0.3, 1}}}, 2, {0, 2}},
        // Lengths do not matter, only directions.
        {{Vec3{{0, 0, 5}}, Vec3{{0, 1, 10}}, Vec3{{0, -10, 10}}}, 3, {0, 2, 1}},
        // More wanted than there are: all, in the order chosen; a zero vector comes last.
        {{Vec3{{0, 0, 0}}, Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}}}, 5, {1, 2, 0}},
    };
    for (const SelectionCase& c : cases) EXPECT_EQ(SelectSpreadLights(c.lights, c.count), c.chosen);
}

TEST(DatasetImport, ExportUndoesThePlacementAtThePhotographsSize) {
    TempDir dir;
    const SphereSet set;
    const std::string folder = testing::WriteDiligentFolder(dir, "ball", set);
    for (const char* size : {"48x32", "20x16"}) {  // the second must shrink the object
        const std::string out = dir.File(std::string("set") + size);
        const Outcome run =
            Import({"--dataset", folder, "--size", size, "-o", out, "-p", "ball", "-q"});
        ASSERT_EQ(run.status, 0) << run.err;
        const imageio::SourceGeometry g = imageio::ReadSourceGeometry(out + "/ball.placement.txt");
        EXPECT_EQ(g.Resampled(), std::string(size) == "20x16");

        testing::RecordingWindow window;
        CTevraView view(window, g.frameWidth, g.frameHeight);
        std::vector<std::string> selection;
        for (const auto& entry : fs::directory_iterator(out))
            if (entry.path().string().find(".uchar.img.tev") != std::string::npos ||
                entry.path().string().find(".light.tev") != std::string::npos)
                selection.push_back(entry.path().string());
        view.OpenSelection(selection);
        ASSERT_EQ(view.m_pairCount, 6) << size;
        view.OnCompute();
        exporting::ExportOptions options;
        options.pictures = false;
        options.geometry = g;
        const std::string mask =
            ReadFile(out + "/ball.mask." + std::string(size).replace(2, 1, ".") + ".uchar");
        options.mask.assign(mask.begin(), mask.end());
        exporting::ExportResults(view, out, options);

        const imageio::FloatImage normals = imageio::ReadFloatTiff(out + "/ball-normal.tif");
        const imageio::Image png = imageio::ReadImage(out + "/ball-normal.png");
        ASSERT_EQ(normals.width, 90);
        ASSERT_EQ(normals.height, 70);
        ASSERT_EQ(png.channels, 4);
        double worst = 0.0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * 90 + x;
                const Vec3 n{{normals.samples[p * 3], normals.samples[p * 3 + 1],
                              normals.samples[p * 3 + 2]}};
                const bool used = x >= g.source.x && x < g.source.x + g.source.width &&
                                  y >= g.source.y && y < g.source.y + g.source.height;
                if (!used) {
                    ASSERT_EQ(n[0], 0.0f);
                    ASSERT_EQ(png.At(x, y, 3), 0);
                    continue;
                }
                if (!g.Resampled()) {
                    // Copied exactly: the frame's normal at the mapped pixel, alpha the mask.
                    const Vec3& frame =
                        view.m_normal[x - g.source.x + g.target.x][y - g.source.y + g.target.y];
                    for (int k = 0; k < 3; ++k)
                        ASSERT_EQ(n[static_cast<std::size_t>(k)],
                                  static_cast<float>(frame[static_cast<std::size_t>(k)]));
                    ASSERT_EQ(png.At(x, y, 3) != 0, set.Inside(x, y)) << x << "," << y;
                }
                // Well inside the object the normals come back to the photograph's truth.
                const double dx = x - set.centreX, dy = y - set.centreY;
                if (dx * dx + dy * dy < 0.5 * set.radius * set.radius)
                    worst = std::max(worst, AngleDegrees(n, set.Normal(x, y)));
            }
        EXPECT_LT(worst, std::string(size) == "20x16" ? 8.0 : 2.0) << size;
    }
}

TEST(DatasetImport, PhotographFormatsGiveTheSameSet) {
    TempDir dir;
    const SphereSet set;
    const int w = set.width, h = set.height;
    std::vector<std::string> png, tga, ppm, tiff;
    std::ostringstream lights;
    lights << set.lights.size() << "\n";  // a count line first
    for (std::size_t i = 0; i < set.lights.size(); ++i) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        std::vector<float> floats(rgb.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const std::size_t k = (static_cast<std::size_t>(y) * w + x) * 3 + c;
                    rgb[k] =
                        static_cast<std::uint8_t>(std::lround(255.0 * set.Value(i, x, y, c) / 2.0));
                    floats[k] = static_cast<float>(rgb[k] / 255.0);
                }
        const std::string n = std::to_string(i);
        png.push_back(dir.File("p" + n + ".png"));
        imageio::WritePng8(png.back(), w, h, 3, rgb);
        tga.push_back(dir.File("t" + n + ".tga"));
        testing::WriteTga(tga.back(), w, h, 3, rgb);
        ppm.push_back(dir.Write("m" + n + ".ppm", "P6\n" + std::to_string(w) + " " +
                                                      std::to_string(h) + "\n255\n" +
                                                      std::string(rgb.begin(), rgb.end())));
        tiff.push_back(dir.File("f" + n + ".tif"));
        imageio::WriteFloatTiff(tiff.back(), w, h, 3, floats);
        lights << set.lights[i][0] << " " << set.lights[i][1] << " " << set.lights[i][2] << "\n";
    }
    const std::string lightFile = dir.Write("lights.txt", lights.str());
    std::vector<std::string> reference;
    for (const auto& [files, name] :
         {std::pair{png, "png"}, {tga, "tga"}, {ppm, "ppm"}, {tiff, "tif"}}) {
        std::vector<std::string> args = files;
        args.insert(args.end(), {"--lights", lightFile, "-o", dir.File(name), "-p", "s", "-q"});
        if (std::string(name) == "tif") args.insert(args.end(), {"--white", "1"});
        const Outcome run = Import(args);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string bytes =
                ReadFile(dir.File(name) + "/s." + std::to_string(i) + ".640.480.uchar.img.tev");
            if (reference.size() <= i) reference.push_back(bytes);
            EXPECT_EQ(bytes, reference[i]) << name << " image " << i;
        }
    }
}

TEST(GroundTruth, EveryFormatReadsTheSameNormals) {
    TempDir dir;
    const SphereSet set;
    const int w = set.width, h = set.height;
    std::vector<double> rows;  // y up, rows from the top
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec3 n = set.Normal(x, y);
            rows.insert(rows.end(), {n[0], -n[1], n[2]});
        }
    const auto npy = [&](const char* descr, std::size_t size) {
        std::string header = std::string("{'descr': '") + descr +
                             "', 'fortran_order': False, 'shape': (" + std::to_string(h) + ", " +
                             std::to_string(w) + ", 3), }";
        header.append(64 - (10 + header.size() + 1) % 64, ' ');
        header += '\n';
        std::string bytes = std::string("\x93NUMPY\x01\x00", 8);
        bytes += static_cast<char>(header.size() & 0xFF);
        bytes += static_cast<char>(header.size() >> 8);
        bytes += header;
        for (double v : rows) {
            if (size == 8) {
                bytes.append(reinterpret_cast<const char*>(&v), 8);
            } else {
                const float f = static_cast<float>(v);
                bytes.append(reinterpret_cast<const char*>(&f), 4);
            }
        }
        return bytes;
    };
    std::vector<float> floats(rows.begin(), rows.end());
    std::vector<std::uint16_t> codes;
    for (double v : rows)
        codes.push_back(static_cast<std::uint16_t>(std::lround((v + 1) / 2 * 65535)));
    std::vector<double> columns(rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                columns[static_cast<std::size_t>(y) +
                        static_cast<std::size_t>(h) * (x + static_cast<std::size_t>(w) * k)] =
                    rows[(static_cast<std::size_t>(y) * w + x) * 3 + k];
    testing::WriteMat(dir.File("n.mat"), "Normal_gt", w, h, 3, columns);
    imageio::WriteFloatTiff(dir.File("n.tif"), w, h, 3, floats);
    imageio::WritePng16(dir.File("n.png"), w, h, 3, codes);
    const struct {
        std::string path;
        double tolerance;
    } cases[] = {
        {dir.File("n.mat"), 0.0},
        {dir.Write("n8.npy", npy("<f8", 8)), 0.0},
        {dir.Write("n4.npy", npy("<f4", 4)), 1e-7},
        {dir.File("n.tif"), 1e-7},
        {dir.File("n.png"), 3e-5},
        {dir.Write("n.gtnormal.tev",
                   std::string(reinterpret_cast<const char*>(rows.data()), rows.size() * 8)),
         0.0},
    };
    for (const auto& c : cases) {
        const NormalPicture truth = ReadGroundTruth(c.path, "Normal_gt", true, w, h);
        double worst = 0.0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Vec3 n = set.Normal(x, y);
                const Vec3& got = truth.normals[static_cast<std::size_t>(y) * w + x];
                for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(got[k] - n[k]));
            }
        EXPECT_LE(worst, c.tolerance) << c.path;
    }
    // Headers that do not describe an H × W × 3 float array, and data cut short.
    const std::string good = npy("<f8", 8);
    const auto variant = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    const std::string bad[] = {variant(", 3)", ", 2)"),
                               variant("(" + std::to_string(h), "(123456789012345678901234567890"),
                               variant("<f8", "<i8"), variant("False", "True "),
                               good.substr(0, good.size() - 8)};
    for (const std::string& bytes : bad) {
        const std::string path = dir.Write("bad.npy", bytes);
        EXPECT_ANY_THROW(ReadGroundTruth(path, "Normal_gt", true, w, h));
        // Only the import's two kinds of error may leave it (the command reports only those).
        try {
            ReadGroundTruth(path, "Normal_gt", true, w, h);
        } catch (const ImportError&) {
        } catch (const FileError&) {
        }
    }
}

TEST(SphereCalibration, RenderedMirrorSpheresGiveTheirLightsWithinOneDegree) {
    TempDir dir;
    const int size = 161;
    const double cx = 80, cy = 78, r = 60;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask[static_cast<std::size_t>(y) * size + x] =
                (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r ? 255 : 0;
    imageio::WritePng8(dir.File("mask.png"), size, size, 1, mask);
    const std::vector<Vec3> lights = {Vec3{{0, 0, 1}}, Vec3{{0.5, -0.3, 0.81}},
                                      Vec3{{-0.6, 0.4, 0.69}}, Vec3{{0.2, 0.7, 0.68}}};
    std::vector<std::string> images;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        Vec3 l = lights[i];
        const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
        for (double& v : l.v) v /= length;
        // A glossy highlight around the normal halfway between the light and the view.
        Vec3 half{{l[0], l[1], l[2] + 1.0}};
        const double hl = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
        for (double& v : half.v) v /= hl;
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3, 20);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double nx = (x - cx) / r, ny = (y - cy) / r;
                if (nx * nx + ny * ny > 1.0) continue;
                const double nz = std::sqrt(1.0 - nx * nx - ny * ny);
                const double c = nx * half[0] + ny * half[1] + nz * half[2];
                const double glow = 40.0 + 215.0 * std::pow(std::max(0.0, c), 2000.0);
                for (int k = 0; k < 3; ++k)
                    rgb[(static_cast<std::size_t>(y) * size + x) * 3 + k] =
                        static_cast<std::uint8_t>(std::lround(glow));
            }
        images.push_back(dir.File("s" + std::to_string(i) + ".png"));
        imageio::WritePng8(images.back(), size, size, 3, rgb);
    }
    const std::vector<Highlight> found = CalibrateFromSphere(images, dir.File("mask.png"));
    ASSERT_EQ(found.size(), lights.size());
    for (std::size_t i = 0; i < lights.size(); ++i)
        EXPECT_LT(AngleDegrees(found[i].light, lights[i]), 1.0) << i;

    // The command writes them as a light list in the program's axes.
    std::vector<std::string> args = {"--calibrate-sphere"};
    args.insert(args.end(), images.begin(), images.end());
    args.insert(args.end(),
                {"--sphere-mask", dir.File("mask.png"), "--out-lights", dir.File("lights.txt")});
    const Outcome run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("s3.png"), std::string::npos);
    std::istringstream text(ReadFile(dir.File("lights.txt")));
    std::string comment;
    std::getline(text, comment);
    for (std::size_t i = 0; i < lights.size(); ++i) {
        Vec3 l;
        text >> l[0] >> l[1] >> l[2];
        EXPECT_LT(AngleDegrees(l, lights[i]), 1.0) << i;
    }
}

// A real chrome sphere is no black ball with one round spot: the sphere itself is shaded (its
// rim and the room reflect), and a highlight has a tail where the lamp's own reflector or a
// smear on the chrome shows. Only the pixels at 90 % of the brightest place the lamp: with a
// lower threshold the tail and the shading pull the centroid away.
TEST(SphereCalibration, AHighlightWithATailOnAShadedSphereGivesItsLight) {
    const int size = 161;
    const double cx = 80, cy = 78, r = 60;
    MaskPicture mask;
    mask.width = mask.height = size;
    mask.inside.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask.inside[static_cast<std::size_t>(y) * size + x] =
                (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    const SphereOutline sphere = FindSphere(mask, "mask.png");
    for (const Vec3& given : {Vec3{{0, 0, 1}}, Vec3{{0.5, -0.3, 0.81}}, Vec3{{-0.6, 0.4, 0.69}}}) {
        Vec3 l = given;
        const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
        for (double& v : l.v) v /= length;
        Vec3 half{{l[0], l[1], l[2] + 1.0}};
        const double hl = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
        for (double& v : half.v) v /= hl;
        // Where the highlight lies in the picture, and its tail: toward the lower right, 14
        // pixels long, one and a half wide, from 85 % of the peak down to 40 %.
        const double hx = cx + r * half[0], hy = cy + r * half[1];
        const double tx = std::sqrt(0.8), ty = std::sqrt(0.2);
        std::vector<double> brightness(static_cast<std::size_t>(size) * size, 0.0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double nx = (x - cx) / r, ny = (y - cy) / r;
                if (nx * nx + ny * ny > 1.0) continue;
                const double nz = std::sqrt(1.0 - nx * nx - ny * ny);
                const double shade =
                    30.0 + 130.0 * std::max(0.0, nx * l[0] + ny * l[1] + nz * l[2]);
                const double c = nx * half[0] + ny * half[1] + nz * half[2];
                const double spot = 255.0 * std::pow(std::max(0.0, c), 2000.0);
                const double along = (x - hx) * tx + (y - hy) * ty;
                const double across = std::abs(-(x - hx) * ty + (y - hy) * tx);
                const double tail = along > 1.0 && along < 15.0 && across < 1.5
                                        ? 217.0 * std::exp(-along / 18.0)
                                        : 0.0;
                brightness[static_cast<std::size_t>(y) * size + x] =
                    std::round(std::min(255.0, std::max({shade, spot, tail})));
            }
        const Highlight found = FindHighlight(brightness, mask, sphere, "s.png");
        EXPECT_LT(AngleDegrees(found.light, l), 1.0) << l[0] << " " << l[1] << " " << l[2];
    }
}

struct BadCase {
    const char* what;
    testing::DiligentOptions options;
    const char* file;     // named in the message
    const char* problem;  // said in the message
    int status = 2;       // 1 for a file that cannot be read
};

TEST(DatasetImport, BadInputsAreNamedAndWriteNothing) {
    const auto with = [](auto change) {
        testing::DiligentOptions o;
        change(o);
        return o;
    };
    const BadCase cases[] = {
        {"list and lights disagree", with([](auto& o) { o.namedImages = 5; }), "filenames.txt",
         "数が合いません"},
        {"missing image", with([](auto& o) { o.writeAllImages = false; }), "006.png",
         "見つかりません", 1},
        {"no variable", with([](auto& o) { o.matVariable = "Normals"; }), "Normal_gt.mat",
         "Normal_gt」がありません"},
        {"wrong shape", with([](auto& o) { o.matDepth = 2; }), "Normal_gt.mat", "高さ×幅×3"},
        {"truth of another size", with([](auto& o) { o.matWidth = 80; }), "Normal_gt.mat", "80×70"},
        {"mask of another size", with([](auto& o) { o.maskWidth = 80; }), "mask.png", "80×70"},
        {"zero intensity", with([](auto& o) { o.zeroIntensity = true; }), "light_intensities.txt",
         "正の数ではありません"},
    };
    const SphereSet set;
    for (const BadCase& c : cases) {
        TempDir dir;
        const std::string folder = testing::WriteDiligentFolder(dir, "ball", set, c.options);
        const Outcome run = Import({"--dataset", folder, "-o", dir.File("set"), "-p", "ball"});
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << c.what << ": " << run.err;
        EXPECT_FALSE(fs::exists(dir.File("set"))) << c.what;
    }
    // A list whose count disagrees with its lines.
    TempDir dir;
    const std::string list = testing::WriteListLayout(dir, "psm", set);
    std::string text = ReadFile(list);
    text.replace(0, 1, "5");
    std::ofstream(list, std::ios::binary) << text;
    const Outcome run = Import({"--dataset", list, "-o", dir.File("set"), "-p", "obj"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("obj.txt」の 1 行目は 5 枚"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("set")));
}

TEST(DatasetImport, MaskSetsTheWideScaleAndTruthFollowsItsYAxis) {
    TempDir dir;
    const int w = 40, h = 30;
    std::vector<std::string> args;
    std::ostringstream lights;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x) mask[static_cast<std::size_t>(y) * w + x] = 1;
    for (int i = 0; i < 3; ++i) {
        // The object at a quarter of full scale, the background a bright wall at full scale.
        std::vector<std::uint16_t> samples(static_cast<std::size_t>(w) * h * 3);
        for (std::size_t p = 0; p < mask.size(); ++p)
            for (int c = 0; c < 3; ++c) samples[p * 3 + c] = mask[p] ? 16384 : 65535;
        args.push_back(dir.File("w" + std::to_string(i) + ".png"));
        imageio::WritePng16(args.back(), w, h, 3, samples);
        lights << "0 " << i * 0.1 << " 1\n";
    }
    std::vector<std::uint8_t> maskPicture(mask.size());
    for (std::size_t p = 0; p < mask.size(); ++p) maskPicture[p] = mask[p] ? 255 : 0;
    imageio::WritePng8(dir.File("mask.png"), w, h, 1, maskPicture);
    args.insert(args.end(), {"--lights", dir.Write("l.txt", lights.str()), "-p", "s", "-q"});
    std::vector<std::string> masked = args, plain = args;
    masked.insert(masked.end(), {"--mask", dir.File("mask.png"), "-o", dir.File("masked")});
    plain.insert(plain.end(), {"-o", dir.File("plain")});
    ASSERT_EQ(Import(masked).status, 0);
    ASSERT_EQ(Import(plain).status, 0);
    // The object's pixel (20, 15) lands at (320, 240) of the frame (40 × 30 centred).
    const std::size_t at = (240u * 640u + 320u) * 3u;
    EXPECT_EQ(
        static_cast<unsigned char>(ReadFile(dir.File("masked/s.0.640.480.uchar.img.tev"))[at]),
        255);
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(dir.File("plain/s.0.640.480.uchar.img.tev"))[at]),
              64);

    // True normals in the program's own layout: y as written by default, negated for --gt-y up;
    // (0, 0, 0) outside the mask.
    std::vector<double> normals;
    for (int p = 0; p < w * h; ++p) normals.insert(normals.end(), {0.0, 0.6, 0.8});
    const std::string truth = dir.Write(
        "t.tev", std::string(reinterpret_cast<const char*>(normals.data()), normals.size() * 8));
    for (const char* y : {"down", "up"}) {
        std::vector<std::string> run = masked;
        run.insert(run.end(), {"--ground-truth", truth, "--gt-y", y});
        ASSERT_EQ(Import(run).status, 0);
        const std::vector<double> placed = ReadDoubles(dir.File("masked/s.640.480.gtnormal.tev"));
        EXPECT_EQ(placed[at + 1], std::string(y) == "up" ? -0.6 : 0.6) << y;
        EXPECT_EQ(placed[at + 2], 0.8);
        EXPECT_EQ(placed[(240u * 640u + 300u) * 3u + 2], 0.0);  // (0, 15): outside the mask
    }
}

}  // namespace
}  // namespace tevra::import
