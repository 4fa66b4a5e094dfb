// tevra-import against inputs and folders made to break it: links at the output names, outputs
// over its own inputs, earlier sets of other sizes, frames far larger than the photographs, and
// two imports into one prefix at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/tevra-import/import_command.h"
#include "dataset_fixtures.h"
#include "imageio/image_write.h"
#include "support/temp_dir.h"

namespace tevra::import {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome Import(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = RunImportCommand(arguments, out, err);
    return {status, out.str(), err.str()};
}

// Four 40 × 30 PNGs p0..p3.png, a light list l.txt and a mask m.png in dir; the arguments that
// import them (without -o).
std::vector<std::string> WritePhotos(const TempDir& dir) {
    const int w = 40, h = 30;
    std::vector<std::string> args;
    std::ostringstream lights;
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        for (std::size_t k = 0; k < rgb.size(); ++k)
            rgb[k] =
                static_cast<std::uint8_t>(40 + (k * 7 + static_cast<std::size_t>(i) * 31) % 180);
        args.push_back(dir.File("p" + std::to_string(i) + ".png"));
        imageio::WritePng8(args.back(), w, h, 3, rgb);
        lights << (i == 1 ? 0.5 : 0.0) << " " << (i == 2 ? 0.5 : 0.0) << " " << (i == 3 ? 0.7 : 1.0)
               << "\n";
    }
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x) mask[static_cast<std::size_t>(y) * w + x] = 255;
    imageio::WritePng8(dir.File("m.png"), w, h, 1, mask);
    args.insert(args.end(), {"--lights", dir.Write("l.txt", lights.str()), "-p", "s", "-q"});
    return args;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(ImportFaults, LinksAtOutputNamesAreReplacedAndWhatTheyPointToIsKept) {
    TempDir dir;
    const std::vector<std::string> args = WritePhotos(dir);
    const std::string out = dir.File("out");
    fs::create_directory(out);
    const std::string victim = dir.Write("victim.txt", "victim's own");
    fs::create_symlink("../victim.txt", out + "/s.0.light.tev");
    // Two more outputs linked to the same file.
    fs::create_symlink("../victim.txt", out + "/s.1.light.tev");
    fs::create_symlink("../victim.txt", out + "/s.placement.txt");
    const Outcome run = Import(With(args, {"-o", out}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(victim), "victim's own");
    for (const char* name : {"s.0.light.tev", "s.1.light.tev", "s.placement.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(out + "/" + name));
        EXPECT_NE(ReadBytes(out + "/" + name), "victim's own");
    }
    EXPECT_NE(ReadBytes(out + "/s.0.light.tev"), ReadBytes(out + "/s.1.light.tev"));
}

// A PNM that claims no pixels, as a picture or as the mask, is a read failure naming it.
TEST(ImportFaults, PnmOfNoWidthIsAReadFailureAsPictureOrMask) {
    TempDir dir;
    const std::vector<std::string> args = WritePhotos(dir);
    for (const char* header : {"P5\n0 30\n255\n", "P6 -40 30 255\n"}) {
        const std::string bad = dir.Write("bad.pnm", std::string(header) + std::string(3600, 'x'));
        std::vector<std::string> asPicture = args;
        asPicture[2] = bad;
        for (const auto& run : {Import(With(asPicture, {"-o", dir.File("a")})),
                                Import(With(args, {"--mask", bad, "-o", dir.File("b")}))}) {
            SCOPED_TRACE(header);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find(bad), std::string::npos) << run.err;
        }
        EXPECT_FALSE(fs::exists(dir.File("a")));
        EXPECT_FALSE(fs::exists(dir.File("b")));
    }
}

// A data set's truth is y up whether the layout finds it or --ground-truth names it, and it is
// found whatever the case of its name; a folder without one says so.
TEST(ImportFaults, DatasetTruthIsYUpHoweverItIsFound) {
    TempDir dir;
    const testing::SphereSet set;
    const std::string folder = testing::WriteDiligentFolder(dir, "ball", set);
    const std::string mat = folder + "/Normal_gt.mat";
    const auto truthOf = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = {"--dataset", folder, "-p", "b", "-o", dir.File("out")};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome run = Import(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadBytes(dir.File("out/b.640.480.gtnormal.tev"));
    };
    const std::string found = truthOf({});
    ASSERT_FALSE(found.empty());
    // Below the sphere's centre (60, 30), placed at (275, 205) in the frame, y > 0 (y down).
    std::vector<double> normals(found.size() / 8);
    std::memcpy(normals.data(), found.data(), found.size());
    const std::size_t below = ((205u + 38u) * 640u + 275u + 60u) * 3u;
    ASSERT_GT(normals[below + 1], 0.2);
    EXPECT_EQ(truthOf({"--ground-truth", mat}), found);
    EXPECT_NE(truthOf({"--ground-truth", mat, "--gt-y", "down"}), found);
    fs::rename(mat, folder + "/normal_GT.MAT");
    EXPECT_EQ(truthOf({}), found);
    fs::remove(folder + "/normal_GT.MAT");
    const Outcome none = Import({"--dataset", folder, "-p", "b", "-o", dir.File("none")});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("Normal_gt.mat も Normal_gt.npy もありません"), std::string::npos)
        << none.out;
}

// A data set's mask or truth that is there but no regular file is refused by name, and true
// normals that are not numbers inside the mask are told of, with their count.
TEST(ImportFaults, DatasetFilesThatAreNoFilesAndTruthThatIsNoNumberAreTold) {
    const testing::SphereSet set;
    struct Case {
        const char* what;
        const char* name;  // in the data set's folder
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"mask is a FIFO", "mask.png", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
        {"truth is a folder", "Normal_gt.mat",
         [](const std::string& p) { fs::create_directory(p); }},
        {"mask links to a device", "mask.png",
         [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"truth links to nothing", "Normal_gt.mat",
         [](const std::string& p) { fs::create_symlink("gone.mat", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = testing::WriteDiligentFolder(dir, "ball", set);
        const std::string path = folder + "/" + c.name;
        fs::remove(path);
        c.make(path);
        const Outcome run = Import({"--dataset", folder, "-p", "b", "-o", dir.File("out")});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir.File("out")));
    }

    TempDir dir;
    const std::vector<std::string> args = WritePhotos(dir);
    std::vector<double> normals(40 * 30 * 3, 0.0);
    for (std::size_t p = 0; p < 40 * 30; ++p) normals[p * 3 + 2] = 1.0;
    normals[(10 * 40 + 10) * 3] = std::nan("");    // inside the mask
    normals[(12 * 40 + 20) * 3 + 1] = HUGE_VAL;    // inside
    normals[(0 * 40 + 0) * 3 + 2] = std::nan("");  // outside: not counted
    const std::string truth = dir.Write(
        "t.tev", std::string(reinterpret_cast<const char*>(normals.data()), normals.size() * 8));
    const Outcome run = Import(
        With(args, {"--mask", dir.File("m.png"), "--ground-truth", truth, "-o", dir.File("o")}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.err.find("警告: 真の法線「" + truth + "」で数でない値（NaN か無限大）の画素 2 個"),
        std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace tevra::import
