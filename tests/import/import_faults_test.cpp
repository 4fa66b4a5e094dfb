// tevra-import against inputs and folders made to break it: links at the output names, outputs
// over its own inputs, earlier sets of other sizes, frames far larger than the photographs, and
// two imports into one prefix at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/tevra-import/import_command.h"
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

}  // namespace
}  // namespace tevra::import
