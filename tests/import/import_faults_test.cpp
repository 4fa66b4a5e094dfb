// tevra-import against inputs and folders made to break it: links at the output names, outputs
// over its own inputs, earlier sets of other sizes, frames far larger than the photographs, and
// two imports into one prefix at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "dataset_fixtures.h"
#include "import/import_error.h"
#include "import/import_set.h"
#include "import_run.h"
#include "io/codecs/image_write.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tevra::import {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::ReadFile;
using testing::TempDir;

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

// A mirror sphere of radius 15 in a 41 × 41 mask m.png, and one picture per highlight position
// (sx, sy) in the sphere's own units (-1..1), named h0.png, h1.png, ... Returns the pictures.
std::vector<std::string> WriteSphere(const TempDir& dir,
                                     const std::vector<std::pair<double, double>>& spots) {
    const int size = 41;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask[static_cast<std::size_t>(y) * size + x] =
                (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 225 ? 255 : 0;
    imageio::WritePng8(dir.File("sphere.png"), size, size, 1, mask);
    std::vector<std::string> images;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3, 30);
        const int x = static_cast<int>(std::lround(20 + 15 * spots[i].first));
        const int y = static_cast<int>(std::lround(20 + 15 * spots[i].second));
        for (int c = 0; c < 3; ++c) rgb[(static_cast<std::size_t>(y) * size + x) * 3 + c] = 250;
        images.push_back(dir.File("h" + std::to_string(i) + ".png"));
        imageio::WritePng8(images.back(), size, size, 3, rgb);
    }
    return images;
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
    EXPECT_EQ(ReadFile(victim), "victim's own");
    for (const char* name : {"s.0.light.tev", "s.1.light.tev", "s.placement.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(out + "/" + name));
        EXPECT_NE(ReadFile(out + "/" + name), "victim's own");
    }
    EXPECT_NE(ReadFile(out + "/s.0.light.tev"), ReadFile(out + "/s.1.light.tev"));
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
        return ReadFile(dir.File("out/b.640.480.gtnormal.tev"));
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

// A set whose frames cannot be held is refused with the figures before any picture is decoded.
TEST(ImportFaults, FramesLargerThanTheMemoryAreRefusedBeforeDecoding) {
    TempDir dir;
    const std::vector<std::string> args = WritePhotos(dir);
    ImportRequest request;
    request.images.assign(args.begin(), args.begin() + 4);
    request.lights = {Vec3{{0, 0, 1}}, Vec3{{0.5, 0, 1}}, Vec3{{0, 0.5, 1}}, Vec3{{0, 0, 0.7}}};
    request.size = FrameSize{false, 2000, 2000};
    request.memoryBudget = std::uint64_t{64} << 20;
    request.folder = dir.File("out");
    try {
        ImportSet(request);
        ADD_FAILURE() << "imported";
    } catch (const ImportMemoryError& error) {
        EXPECT_NE(std::string(error.what()).find("2000×2000 の枠の画像 4 枚に約 "),
                  std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("使えるのは約 64 MB"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(dir.File("out")));
    // The frame of the command line's own default budget: 20000 × 20000 never fits it here.
    const std::uint64_t frames = std::uint64_t{20000} * 20000 * 3 * 8 * 8;
    if (DefaultMemoryBudget() < frames) {
        const Outcome run = Import(With(args, {"--size", "20000x20000", "-o", dir.File("out")}));
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("メモリが足りません（20000×20000 の枠の画像 4 枚"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(dir.File("out")));
    }
}

// An output, or a file of an earlier set the import would remove, that is one of the inputs is
// refused with both names before anything is written, for the set and the sphere calibration.
TEST(ImportFaults, OutputsOverTheImportsOwnInputsAreRefused) {
    struct Case {
        const char* what;
        const char* input;                 // placed in OUT from the file of the same role
        const char* from;                  // that file in the test folder
        std::vector<std::string> options;  // INPUT stands for OUT/input
        const char* output;                // the output it clashes with, in OUT
    };
    const Case cases[] = {
        {"light list named as a light file",
         "s.0.light.tev",
         "l.txt",
         {"--lights", "INPUT"},
         "s.0.light.tev"},
        {"mask named as the set's mask",
         "s.mask.640.480.uchar",
         "m.png",
         {"--mask", "INPUT"},
         "s.mask.640.480.uchar"},
        {"picture named as an image file",
         "s.1.640.480.uchar.img.tev",
         "p1.png",
         {"PICTURE"},
         "s.1.640.480.uchar.img.tev"},
        {"truth of an earlier size that would be removed",
         "s.320.240.gtnormal.tev",
         "t.tev",
         {"--ground-truth", "INPUT"},
         "s.320.240.gtnormal.tev"},
        {"calibration lists written over the sphere mask",
         "sphere.png",
         "sphere.png",
         {"--calibrate-sphere", "h0.png", "h1.png", "h2.png", "--sphere-mask", "INPUT",
          "--out-lights", "INPUT"},
         "sphere.png"},
        {"calibration lists written over a sphere picture",
         "h1.png",
         "h1.png",
         {"--calibrate-sphere", "h0.png", "INPUT", "h2.png", "--sphere-mask", "sphere.png",
          "--out-lights", "INPUT"},
         "h1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<std::string> args = WritePhotos(dir);
        WriteSphere(dir, {{0, 0}, {0.3, 0}, {0, 0.3}});
        dir.Write("t.tev", std::string(40 * 30 * 3 * 8, '\0'));
        const std::string out = dir.File("out");
        fs::create_directory(out);
        const std::string input = out + "/" + c.input;
        fs::copy_file(dir.File(c.from), input);
        const std::string before = ReadFile(input);
        std::vector<std::string> run;
        if (std::string(c.options[0]) == "--calibrate-sphere") {
            for (const std::string& o : c.options)
                run.push_back(o == "INPUT"                          ? input
                              : o.find(".png") != std::string::npos ? dir.File(o)
                                                                    : o);
        } else {
            run = args;
            if (c.options[0] == "PICTURE")
                run[1] = input;
            else
                for (const std::string& o : c.options) run.push_back(o == "INPUT" ? input : o);
            if (c.options[0] == "--lights") run.erase(run.begin() + 4, run.begin() + 6);
            run.insert(run.end(), {"-o", out});
        }
        const Outcome result = Import(run);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find("入力ファイル「" + input + "」は、この実行が書き出すファイル「" +
                                  out + "/" + c.output + "」と同じファイルです"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(ReadFile(input), before);
        EXPECT_EQ(FileNames(out), std::set<std::string>{c.input});
    }
}

// A second import into the prefix at another size, with fewer pictures and without mask and
// truth, leaves only its own set.
TEST(ImportFaults, AnImportAtAnotherSizeRemovesEveryFileOfTheEarlierSet) {
    TempDir dir;
    const std::vector<std::string> args = WritePhotos(dir);
    const std::string truth = dir.Write("t.tev", std::string(40 * 30 * 3 * 8, '\0'));
    const std::string out = dir.File("out");
    ASSERT_EQ(Import(With(args, {"--mask", dir.File("m.png"), "--ground-truth", truth, "-o", out}))
                  .status,
              0);
    ASSERT_EQ(FileNames(out).size(), 4u * 2 + 3);
    std::vector<std::string> three = args;
    three.erase(three.begin() + 3);
    std::ofstream(dir.File("l.txt")) << "0 0 1\n0.5 0 1\n0 0.5 1\n";
    const Outcome run = Import(With(three, {"--size", "64x48", "-o", out}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileNames(out),
              (std::set<std::string>{"s.0.64.48.uchar.img.tev", "s.1.64.48.uchar.img.tev",
                                     "s.2.64.48.uchar.img.tev", "s.0.light.tev", "s.1.light.tev",
                                     "s.2.light.tev", "s.placement.txt"}));
}

// An import that finds another one putting its set into the folder refuses, changing nothing.
TEST(ImportFaults, AnImportIntoAFolderBeingWrittenIsRefused) {
    TempDir dir;
    const std::vector<std::string> args = WritePhotos(dir);
    const std::string out = dir.File("out");
    ASSERT_EQ(Import(With(args, {"-o", out})).status, 0);
    const std::string before = ReadFile(out + "/s.0.640.480.uchar.img.tev");
    const int held = ::open(out.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const Outcome run = Import(With(args, {"--size", "64x48", "-o", out}));
    ::close(held);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("別の tevra-import が書き出しています"), std::string::npos) << run.err;
    EXPECT_EQ(FileNames(out).count("s.0.64.48.uchar.img.tev"), 0u);
    EXPECT_EQ(ReadFile(out + "/s.0.640.480.uchar.img.tev"), before);
    EXPECT_EQ(Import(With(args, {"--size", "64x48", "-o", out})).status, 0);
}

// Lights that do not face the camera are told of: one --select takes, and one a mirror sphere
// gives from a highlight at its rim. The calibration's list goes into a folder it makes.
TEST(ImportFaults, LightsFacingAwayAreToldOfAndTheListsFolderIsMade) {
    TempDir dir;
    std::vector<std::string> args = WritePhotos(dir);
    std::ofstream(dir.File("l.txt")) << "0 0 1\n0.5 0 0.86\n0 0.5 0.86\n0.3 0.3 -0.9\n";
    const Outcome select = Import(With(args, {"--select", "3", "-o", dir.File("out")}));
    EXPECT_NE(select.err.find("警告: --select が選んだ「" + args[3] +
                              "」の光源はカメラの方を向いていません"),
              std::string::npos)
        << select.err;
    EXPECT_EQ(select.err.find(args[0]), std::string::npos) << select.err;

    const std::vector<std::string> images = WriteSphere(dir, {{0, 0}, {0.3, 0.1}, {0.95, 0}});
    const std::string lights = dir.File("new/deeper/lights.txt");
    const Outcome sphere =
        Import({"--calibrate-sphere", images[0], images[1], images[2], "--sphere-mask",
                dir.File("sphere.png"), "--out-lights", lights});
    EXPECT_EQ(sphere.status, 0) << sphere.err;
    EXPECT_TRUE(fs::is_regular_file(lights));
    EXPECT_NE(sphere.err.find("警告: 「" + images[2] + "」の光源は球の後ろから照らしています"),
              std::string::npos)
        << sphere.err;
    EXPECT_EQ(sphere.err.find(images[1]), std::string::npos) << sphere.err;
}

}  // namespace
}  // namespace tevra::import
