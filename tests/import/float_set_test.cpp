// The full-precision set: written by the import with every light, found and read back by the
// reader the batch tool and the window use, the photograph of each index recorded, and the
// folders that are not one set refused by name.
#include "io/formats/float_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dataset_fixtures.h"
#include "import_run.h"
#include "io/formats/file_error.h"

namespace tevra::import {
namespace {

namespace fs = std::filesystem;
using testing::SphereSet;
using testing::TempDir;

// The "picture INDEX PATH" lines of a placement file, by index.
std::vector<std::string> RecordedPictures(const std::string& placement) {
    std::ifstream in(placement);
    std::vector<std::string> pictures;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key, path;
        std::size_t index = 0;
        if (!(words >> key >> index >> path) || key != "picture") continue;
        EXPECT_EQ(index, pictures.size());
        pictures.push_back(fs::path(path).filename().string());
    }
    return pictures;
}

TEST(FloatSet, ImportKeepsEveryLightAtFullPrecisionAndTheReaderFindsIt) {
    TempDir dir;
    const SphereSet sphere;
    const std::string folder = testing::WriteDiligentFolder(dir, "ball", sphere);
    // An earlier 8-bit set of the prefix must not stay beside the new one.
    ASSERT_EQ(
        Import({"--dataset", folder, "--select", "3", "-o", dir.File("set"), "-p", "ball"}).status,
        0);
    const Outcome run =
        Import({"--dataset", folder, "--precision", "float", "-o", dir.File("set"), "-p", "ball"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(
            fs::exists(dir.File("set/ball." + std::to_string(i) + ".640.480.uchar.img.tev")));

    const std::optional<FloatSetFiles> files = FindFloatSet(dir.File("set"));
    ASSERT_TRUE(files);
    const FloatSet set = ReadFloatSet(*files);
    ASSERT_EQ(set.Count(), 6);
    ASSERT_EQ(set.width, sphere.width);  // the photographs' own size
    ASSERT_EQ(set.height, sphere.height);
    ASSERT_EQ(set.mask.size(), static_cast<std::size_t>(set.width) * set.height);
    ASSERT_EQ(set.truth.size(), set.mask.size());
    double worst = 0.0;
    for (int i = 0; i < 6; ++i)
        for (int y = 0; y < set.height; ++y)
            for (int x = 0; x < set.width; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * set.width + x;
                ASSERT_EQ(set.mask[p] != 0, sphere.Inside(x, y));
                for (int c = 0; c < 3; ++c) {
                    // Linear, 1.0 full white, each channel's intensity divided out: the
                    // sphere's own 0.4 (l · n) within the 16-bit steps.
                    const auto k = static_cast<std::size_t>(i);
                    const double expected = sphere.Value(k, x, y, c) /
                                            sphere.intensities[k][static_cast<std::size_t>(c)];
                    worst = std::max(worst, std::fabs(set.pictures[k][p * 3 + c] - expected));
                    ASSERT_EQ(set.truth[p][c], sphere.Normal(x, y)[c]);
                }
            }
    EXPECT_LT(worst, 2.0 / 65535.0);
    EXPECT_LT(std::fabs(set.lights[1][1] - sphere.lights[1][1]), 1e-12);  // y up folded back
    const std::vector<std::string> recorded = RecordedPictures(dir.File("set/ball.placement.txt"));
    ASSERT_EQ(recorded.size(), 6u);
    EXPECT_EQ(recorded[0], "001.png");
    EXPECT_EQ(recorded[5], "006.png");
}

TEST(FloatSet, PlacementRecordsTheSourceOfEverySelectedIndex) {
    TempDir dir;
    const std::string folder = testing::WriteDiligentFolder(dir, "ball", SphereSet{});
    ASSERT_EQ(
        Import({"--dataset", folder, "--select", "4", "-o", dir.File("set"), "-p", "b"}).status, 0);
    // The selection's order: nearest the view first (light 0), then the farthest from the chosen.
    const std::vector<std::string> recorded = RecordedPictures(dir.File("set/b.placement.txt"));
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0], "001.png");
    for (const std::string& name : recorded) EXPECT_TRUE(fs::exists(fs::path(folder) / name));
}

TEST(FloatSet, EightBitSetOfTooManyPicturesNamesTheWaysOut) {
    TempDir dir;
    SphereSet sphere;
    while (sphere.lights.size() < 11) {  // eleven lights: more than an 8-bit set holds
        sphere.lights.push_back(sphere.lights[sphere.lights.size() % 6]);
        sphere.intensities.push_back(sphere.intensities[sphere.intensities.size() % 6]);
    }
    const std::string folder = testing::WriteDiligentFolder(dir, "ball", sphere);
    const Outcome refused =
        Import({"--dataset", folder, "--precision", "8bit", "-o", dir.File("a")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--select"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--precision float"), std::string::npos) << refused.err;
    // Without a choice, more than ten pictures make the full-precision set.
    ASSERT_EQ(Import({"--dataset", folder, "-o", dir.File("b"), "-p", "s"}).status, 0);
    EXPECT_EQ(FindFloatSet(dir.File("b"))->images.size(), 11u);
}

TEST(FloatSet, FoldersThatAreNotOneSetAreRefusedByName) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* named;  // a part of the message's file name
    };
    const std::string picture(12 * 2 * 2, '\0');
    const std::vector<Case> cases = {
        {"an index missing",
         {"s.0.2.2.float.img.tev", "s.1.2.2.float.img.tev", "s.3.2.2.float.img.tev",
          "s.0.light.tev", "s.1.light.tev", "s.3.light.tev"},
         "s.2.2.2.float.img.tev"},
        {"a light file missing",
         {"s.0.2.2.float.img.tev", "s.1.2.2.float.img.tev", "s.2.2.2.float.img.tev",
          "s.0.light.tev", "s.2.light.tev"},
         "s.1.light.tev"},
        {"two sizes",
         {"s.0.2.2.float.img.tev", "s.1.2.2.float.img.tev", "s.2.2.3.float.img.tev"},
         "set"},
        {"two pictures only", {"s.0.2.2.float.img.tev", "s.1.2.2.float.img.tev"}, "set"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directory(dir.File("set"));
        for (const std::string& name : c.files) dir.Write("set/" + name, picture);
        try {
            FindFloatSet(dir.File("set"));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const FileError& error) {
            EXPECT_NE(error.Path().find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    TempDir empty;
    EXPECT_FALSE(FindFloatSet(empty.Path().string()));
    // A picture of the wrong length is refused when read.
    TempDir dir;
    for (int i = 0; i < 3; ++i) {
        dir.Write("s." + std::to_string(i) + ".2.2.float.img.tev",
                  i == 2 ? picture + "x" : picture);
        dir.Write("s." + std::to_string(i) + ".light.tev", "0\n0\n1\n");
    }
    try {
        ReadFloatSet(*FindFloatSet(dir.Path().string()));
        ADD_FAILURE() << "a long picture accepted";
    } catch (const FileError& error) {
        EXPECT_NE(error.Path().find("s.2.2.2.float.img.tev"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace tevra::import
