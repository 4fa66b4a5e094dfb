// tevra-import end to end: generated scenes written as photographs, imported back.
#include "apps/tevra-import/import_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "basics/translation.h"
#include "import/import_error.h"
#include "import/import_set.h"
#include "import_run.h"
#include "io/codecs/image_write.h"
#include "io/formats/light_file.h"
#include "scene/scene_generator.h"
#include "scene_photos.h"
#include "support/files.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra::import {
namespace {

using testing::ReadFile;
using testing::TempDir;

// The sRGB transfer curve on values from 0 to 1: a straight line up to 0.0031308, a power curve
// above it. The curve lifts dark values strongly: level 1 of 255 becomes about 12.7 once scaled
// back, level 128 about 188. The straight branch also keeps zero and negative input away from
// std::pow.
double SrgbEncode(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// One generated 640 × 480 scene, shared by the tests, with its own input files as reference.
class ImportCommandTest : public ::testing::Test {
  protected:
    // GoogleTest calls this once before the first test of the suite, so the costly scene is
    // generated a single time. The tests share the object and must treat it as read-only. Several
    // of them count on exactly four lights: they index images[3] or pass four intensities.
    static void SetUpTestSuite() {
        s_set = new testing::WrittenScene(
            scene::SceneOptions{.lightCount = 4, .noiseSigma = 1.5, .highlights = true}, "ref");
    }
    // Runs after the last test of the suite; the fixture owns the scene through the raw pointer,
    // so no test may delete it or keep a reference to it beyond its own body.
    static void TearDownTestSuite() { delete s_set; }

    // Writes the scene's images as 16-bit PNGs (value × 257) and returns their paths.
    std::vector<std::string> WriteWide(const std::string& folder) const {
        // The factor 257 stretches 8 bits over 16 without loss: 255 × 257 = 65535, so v × 257 /
        // 65535 equals v / 255. That is why an import with 65535 as white can be expected to give
        // back the original bytes.
        return testing::WriteWidePngs(s_set->scene, folder + "/photo_");
    }

    // Writes the scene's images as sRGB-encoded 8-bit PNGs.
    std::vector<std::string> WriteSrgb(const std::string& folder) const {
        // The returned paths are in the order of the scene's images. The callers rely on this,
        // because the light list pairs directions with pictures by position alone.
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < s_set->scene.images.size(); ++i) {
            std::vector<std::uint8_t> encoded(s_set->scene.images[i].size());
            // Each 8-bit value is taken as linear light, encoded and rounded to 8 bits again.
            // Rounding loses detail at the bright end, where the curve is flat: levels 254 and 255
            // both become 255.
            for (std::size_t k = 0; k < encoded.size(); ++k)
                encoded[k] = static_cast<std::uint8_t>(
                    std::lround(255.0 * SrgbEncode(s_set->scene.images[i][k] / 255.0)));
            paths.push_back(folder + "/srgb_" + std::to_string(i) + ".png");
            imageio::WritePng8(paths.back(), s_set->scene.width, s_set->scene.height, 3, encoded);
        }
        return paths;
    }

    // Writes one direction per line under a comment line, with CRLF line ends, so each import that
    // uses it also exercises comment skipping and Windows line ends. The file name is fixed: a
    // second call on the same folder targets the same path, so an earlier import must have
    // finished with the list by then.
    std::string WriteLightList(const TempDir& dir, const std::vector<Vec3>& lights) const {
        std::ostringstream text;
        // Seventeen significant digits are enough for a double to survive the trip through text
        // unchanged; the tests that compare directions with EXPECT_EQ need this.
        text.precision(17);
        text << "# x y z per image\n";
        for (const Vec3& l : lights) text << l[0] << " " << l[1] << " " << l[2] << "\r\n";
        return dir.Write("lights.txt", text.str());
    }

    // Largest difference in grey levels between the imported images and the scene's own files.
    int WorstLevel(const std::string& folder, const std::string& prefix) const {
        // Compares byte by byte with the reference files and returns the maximum difference, so 0
        // means identical contents. The file name is built for 640 × 480 output only.
        int worst = 0;
        for (std::size_t i = 0; i < s_set->files.images.size(); ++i) {
            const std::string mine = ReadFile(folder + "/" + prefix + "." + std::to_string(i) +
                                              ".640.480.uchar.img.tev");
            const std::string theirs = ReadFile(s_set->files.images[i]);
            // A size mismatch is reported but does not stop the comparison, so the loop runs to
            // the shorter length and never reads past the end of either string.
            EXPECT_EQ(mine.size(), theirs.size());
            // The bytes go through unsigned char because plain char may be signed: level 200 would
            // otherwise read as -56 and give a wrong difference.
            for (std::size_t k = 0; k < std::min(mine.size(), theirs.size()); ++k)
                worst = std::max(worst, std::abs(static_cast<unsigned char>(mine[k]) -
                                                 static_cast<unsigned char>(theirs[k])));
        }
        return worst;
    }

    // Null until SetUpTestSuite has run. It is static because GoogleTest makes a new fixture
    // object for each test, while the scene has to outlive them.
    static inline testing::WrittenScene* s_set = nullptr;
};

// The strictest round trip: no tolerance on the pixels and none on the light directions. It holds
// because the widening is exact, the white is given outright and the light list carries full
// precision.
TEST_F(ImportCommandTest, WidePngsWithFullScaleWhiteGiveTheSceneBack) {
    TempDir dir;
    std::vector<std::string> args = WriteWide(dir.Path().string());
    args.insert(args.end(), {"--lights", WriteLightList(dir, s_set->scene.lights), "--white",
                             "65535", "-o", dir.File("out"), "-p", "imp", "-q"});
    const Outcome run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(WorstLevel(dir.File("out"), "imp"), 0);
    // The program's Open accepts the written set and reads the scene's directions exactly.
    std::vector<std::string> selection;
    // The order of a directory iteration is unspecified, so the view receives pictures and light
    // files mixed and has to pair them by their names.
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out")))
        selection.push_back(entry.path().string());
    ::tevra::testing::RecordingWindow window;
    CTevraView view(window);
    view.OpenSelection(selection);
    // An ASSERT, since the loop below reads four entries of m_lights and is meaningful only if
    // four pairs were opened.
    ASSERT_EQ(view.m_pairCount, 4);
    EXPECT_EQ(view.m_baseName, "imp");
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(view.m_lights[i][k], s_set->scene.lights[i][k]);
}

TEST_F(ImportCommandTest, SrgbPngsLinearisedAreWithinOneLevel) {
    TempDir dir;
    std::vector<std::string> args = WriteSrgb(dir.Path().string());
    args.insert(args.end(), {"--lights", WriteLightList(dir, s_set->scene.lights), "--linearize",
                             "srgb", "-o", dir.File("out"), "-q"});
    const Outcome run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // One level is the price of the 8-bit encoding: 254 was stored as 255 and cannot come back as
    // 254. An exact match is therefore not expected here, unlike with the 16-bit pictures. No
    // prefix was given, so the files carry the default one, "scene".
    EXPECT_LE(WorstLevel(dir.File("out"), "scene"), 1);

    // Without linearising the same files are far off: the option matters.
    args.back() = "-q";
    // Counted from the end because the number of pictures in front varies: the tail is "srgb",
    // "-o", the folder, "-q", which puts the value of --linearize fourth from last. Inserting
    // another argument behind it would shift this index.
    args[args.size() - 4] = "none";
    ASSERT_EQ(Import(args).status, 0);
    // A mid-grey of 128 was stored as 188, about 60 levels away, so a limit of 20 separates
    // ignored linearisation clearly from rounding.
    EXPECT_GT(WorstLevel(dir.File("out"), "scene"), 20);
}

// Neither --white nor -q is given: the first leaves the scale to the import, the second keeps the
// summary on standard output for the last check.
TEST_F(ImportCommandTest, DefaultScalePutsTheBrightestShareAt255) {
    TempDir dir;
    std::vector<std::string> args = WriteWide(dir.Path().string());
    args.insert(args.end(),
                {"--lights", WriteLightList(dir, s_set->scene.lights), "-o", dir.File("out")});
    const Outcome run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // Count the imported values at 255 over the whole set: about 0.1 %, at least that share.
    std::size_t at255 = 0, total = 0;
    // Colour channels are counted as separate values: 4 pictures × 640 × 480 × 3 gives 3,686,400
    // values, so 0.1 % is about 3,686 of them.
    for (std::size_t i = 0; i < s_set->scene.images.size(); ++i)
        for (unsigned char c :
             ReadFile(dir.File("out/scene." + std::to_string(i) + ".640.480.uchar.img.tev"))) {
            at255 += c == 255;
            ++total;
        }
    // Values tied with the one at the boundary reach 255 too, so the share is a little larger.
    EXPECT_GE(static_cast<double>(at255) / total, 0.001);
    // The upper limit of 1 % catches a scale that is far too bright, which the lower limit alone
    // would accept.
    EXPECT_LT(static_cast<double>(at255) / total, 0.01);
    EXPECT_NE(run.out.find("255 に達した値"), std::string::npos);
}

// Files of the old set with indices beyond the new one must go, or the folder would hold a
// mixture: here index 3 is left over when three pictures replace four.
TEST_F(ImportCommandTest, ASmallerSetReplacesALargerOneUnderTheSamePrefix) {
    TempDir dir;
    const std::vector<std::string> images = WriteWide(dir.Path().string());
    const std::string lights = WriteLightList(dir, s_set->scene.lights);
    std::vector<std::string> all = images;
    all.insert(all.end(), {"--lights", lights, "-o", dir.File("out"), "-q"});
    ASSERT_EQ(Import(all).status, 0);
    // Written in the test folder first and then moved into the output folder. It has the same
    // index as the leftover file, so a clean-up that looks at the index and not the prefix would
    // remove it.
    const std::string other = dir.Write("other.0.light.tev", "0\n0\n1\n");
    std::filesystem::rename(other, dir.File("out/other.3.light.tev"));  // another prefix stays

    // The new list needs a name of its own and three entries, because the first one holds four
    // directions. Without -q the run reports what it removed, which the next check reads.
    const Outcome run =
        Import({images[0], images[1], images[2], "--lights",
                dir.Write("three.txt", "0 0 1\n0 0.5 1\n0.5 0 1\n"), "-o", dir.File("out")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("scene.3.light.tev"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/scene.3.640.480.uchar.img.tev")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/scene.3.light.tev")));
    // Index 2 is the last one of the new set and guards against removing one file too many.
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/scene.2.light.tev")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/other.3.light.tev")));
}

// The power curve and the odd crop give every pixel real arithmetic to do; the results must still
// agree byte for byte. The crop fits the picture, as 13 + 611 = 624 and 7 + 401 = 408, and the
// output keeps the name for 640 × 480.
TEST_F(ImportCommandTest, ThreadCountDoesNotChangeTheFiles) {
    TempDir dir;
    std::vector<std::string> args = WriteWide(dir.Path().string());
    // The list ends with a bare "-o" on purpose: each run of the loop supplies the folder first
    // and its thread count after it.
    args.insert(args.end(), {"--lights", WriteLightList(dir, s_set->scene.lights), "--linearize",
                             "2.2", "--crop", "13,7,611,401", "-q", "-o"});
    for (const char* threads : {"1", "3"}) {
        std::vector<std::string> run = args;
        run.insert(run.end(), {dir.File(std::string("t") + threads), "--threads", threads});
        ASSERT_EQ(Import(run).status, 0);
    }
    for (std::size_t i = 0; i < s_set->scene.images.size(); ++i) {
        const std::string name = "/scene." + std::to_string(i) + ".640.480.uchar.img.tev";
        EXPECT_EQ(ReadFile(dir.File("t1") + name), ReadFile(dir.File("t3") + name));
    }
}

// Imports the same pictures twice, once with a plain light list and once through an .lp file, and
// expects identical bytes in both pictures and light files.
TEST_F(ImportCommandTest, LpFileGivesTheSameSetAsThePlainList) {
    TempDir dir;
    const std::vector<std::string> images = WriteWide(dir.Path().string());
    std::vector<std::string> args = images;
    args.insert(args.end(),
                {"--lights", WriteLightList(dir, s_set->scene.lights), "-o", dir.File("a"), "-q"});
    // This import has to finish before the rename below, which takes away the path in images[1].
    ASSERT_EQ(Import(args).status, 0);

    // A name with a blank in it, and a .lp in the photographs' folder naming them relatively.
    std::filesystem::rename(images[1], dir.File("photo one.png"));
    // The .lp text starts with the number of pictures, followed by one line each of name, x, y and
    // z. As in the plain list, 17 digits keep the directions exact, so that the light files can
    // match byte for byte.
    std::ostringstream lp;
    lp.precision(17);
    lp << s_set->scene.lights.size() << "\n";
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The second name contains a blank: a reader that splits at the first one would look for
        // "photo" and take "one.png" for a number.
        const std::string name =
            i == 1 ? "photo one.png" : std::filesystem::path(images[i]).filename().string();
        lp << name << " " << s_set->scene.lights[i][0] << " " << s_set->scene.lights[i][1] << " "
           << s_set->scene.lights[i][2] << "\n";
    }
    // Names in the file carry no folder, so they resolve only if they are taken relative to the
    // .lp file's place and not to the working directory.
    const Outcome run = Import({"--lp", dir.Write("set.lp", lp.str()), "-o", dir.File("b"), "-q"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::string index = std::to_string(i);
        EXPECT_EQ(ReadFile(dir.File("a/scene." + index + ".640.480.uchar.img.tev")),
                  ReadFile(dir.File("b/scene." + index + ".640.480.uchar.img.tev")));
        EXPECT_EQ(ReadFile(dir.File("a/scene." + index + ".light.tev")),
                  ReadFile(dir.File("b/scene." + index + ".light.tev")));
    }
}

// Strength and flip are carried by the light vectors, so the pictures of both sets must be
// identical while the directions differ.
TEST_F(ImportCommandTest, FlipAndIntensitiesChangeExactlyTheLightFiles) {
    TempDir dir;
    const std::vector<std::string> images = WriteWide(dir.Path().string());
    const std::string lights = WriteLightList(dir, s_set->scene.lights);
    std::vector<std::string> plain = images;
    plain.insert(plain.end(), {"--lights", lights, "-o", dir.File("a"), "-q"});
    ASSERT_EQ(Import(plain).status, 0);
    // These repeat the contents of i.txt. All four have exact binary forms, so the products below
    // can be compared without a tolerance.
    const std::vector<double> intensities = {1.0, 0.5, 2.0, 1.25};
    std::vector<std::string> folded = images;
    folded.insert(folded.end(),
                  {"--lights", lights, "--flip-y", "--intensities",
                   dir.Write("i.txt", "1\n0.5\n2\n1.25\n"), "-o", dir.File("b"), "-q"});
    const Outcome run = Import(folded);
    ASSERT_EQ(run.status, 0) << run.err;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::string index = std::to_string(i);
        EXPECT_EQ(ReadFile(dir.File("a/scene." + index + ".640.480.uchar.img.tev")),
                  ReadFile(dir.File("b/scene." + index + ".640.480.uchar.img.tev")));
        // A strength scales the whole vector, so the stored light need not have length 1: with 0.5
        // it keeps half its length. The flip changes the sign of y alone.
        const Vec3 l = ReadLightValues(dir.File("b/scene." + index + ".light.tev"));
        const Vec3& g = s_set->scene.lights[i];
        EXPECT_EQ(l[0], g[0] * intensities[i]);
        EXPECT_EQ(l[1], -g[1] * intensities[i]);
        EXPECT_EQ(l[2], g[2] * intensities[i]);
    }
}

// Each case breaks one thing and expects its exit status, a part of its message and an untouched
// disk. The messages are Japanese because that is the language these tests run in.
TEST_F(ImportCommandTest, SetsThatDoNotFitTogetherAreRefusedAndWriteNothing) {
    TempDir dir;
    const std::vector<std::string> images = WriteWide(dir.Path().string());
    const std::string lights = WriteLightList(dir, s_set->scene.lights);
    // A valid PNG, black and 320 × 240, so that it is refused for its size and not for its
    // contents.
    imageio::WritePng16(dir.File("small.png"), 320, 240, 3,
                        std::vector<std::uint16_t>(320 * 240 * 3));
    const std::string notImage = dir.Write("broken.png", "not a picture");
    std::ostringstream lp;
    lp << "4\n";
    // The third entry names a picture that does not exist; the others are real, so the error must
    // name gone.png.
    for (int i = 0; i < 4; ++i)
        lp << (i == 2 ? "gone.png" : std::filesystem::path(images[i]).filename().string())
           << " 0 0 1\n";
    const std::string lpPath = dir.Write("set.lp", lp.str());
    const std::string three = dir.Write("three.txt", "0 0 1\n0 1 1\n1 0 1\n");

    // The message is searched as a part of the error text, so surrounding words such as paths may
    // change without breaking a case.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
        int status = 2;  // a set that does not fit together; 1 for a file that cannot be read
    };
    // Option mistakes and sets that do not match give status 2, while unreadable or absent files
    // give 1. A new case for a file error must therefore set the status itself, since the default
    // is 2.
    const Case cases[] = {
        {"different size",
         {images[0], images[1], dir.File("small.png"), images[3], "--lights", lights},
         "大きさがそろっていません"},
        {"fewer lights",
         {images[0], images[1], images[2], images[3], "--lights", three},
         "光源方向が 3 個ありますが、画像は 4 枚です"},
        {"unreadable image",
         {images[0], images[1], notImage, images[3], "--lights", lights},
         "対応していない画像形式",
         1},
        {"missing image",
         {images[0], images[1], dir.File("nothere.png"), images[3], "--lights", lights},
         "見つかりません",
         1},
        {"missing in lp", {"--lp", lpPath}, "gone.png", 1},
        {"too few images", {images[0], images[1], "--light-files", three, three}, "3 枚から 10 枚"},
        {"bad intensities",
         {images[0], images[1], images[2], images[3], "--lights", lights, "--intensities",
          dir.Write("i.txt", "1\n2\n-3\n4\n")},
         "正の数ではありません"},
        {"intensity count",
         {images[0], images[1], images[2], images[3], "--lights", lights, "--intensities",
          dir.Write("j.txt", "1\n2\n3\n")},
         "光源の強さが 3 個"},
        {"no lights", {images[0], images[1], images[2]}, "--lights、--lp、--light-files", 2},
        {"bad crop",
         {images[0], images[1], images[2], images[3], "--lights", lights, "--crop",
          "600,0,100,100"},
         "はみ出しています"},
        {"bad linearize",
         {images[0], images[1], images[2], "--lights", lights, "--linearize", "log"},
         "--linearize",
         2},
        {"crop not four numbers",
         {images[0], images[1], images[2], images[3], "--lights", lights, "--crop", "1,2"},
         "--crop",
         2},
        {"images beside an lp file", {images[0], "--lp", lpPath}, "--lp", 2},
        {"huge thread count",
         {images[0], images[1], images[2], images[3], "--lights", lights, "--threads", "65536"},
         "--threads のスレッド数 65536 は使えません",
         2},
        {"unknown option", {images[0], "--colour"}, "--colour", 2},
        {"thread count not a number",
         {images[0], images[1], images[2], "--lights", lights, "--threads", "many"},
         "--threads",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // The output folder is appended here so that no case can forget it; the folder check below
        // would mean nothing without it.
        args.insert(args.end(), {"-o", dir.File("out")});
        const Outcome run = Import(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // All cases share this folder, so one that creates it makes the following ones fail too:
        // look at the first failure.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
    }
}

// Checks the whole sentence up to its line end, with file names stripped of their folders and
// sizes given for one matching and one differing picture.
TEST_F(ImportCommandTest, TheSizeRefusalIsOneSentenceInEnglish) {
    TempDir dir;
    const std::vector<std::string> images = WriteWide(dir.Path().string());
    const std::string lights = WriteLightList(dir, s_set->scene.lights);
    imageio::WritePng16(dir.File("small.png"), 320, 240, 3,
                        std::vector<std::uint16_t>(320 * 240 * 3));
    // The language is shared by the whole process. It is put back straight after the import and
    // before any check, because the other tests compare Japanese text.
    SetUiLanguage(Language::English);
    const Outcome run = Import({images[0], images[1], dir.File("small.png"), images[3], "--lights",
                                lights, "-o", dir.File("out")});
    SetUiLanguage(Language::Japanese);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("The pictures differ in size: \"photo_0.png\" is 640×480, "
                           "\"small.png\" is 320×240\n"),
              std::string::npos)
        << run.err;
}

// A prefix with a separator, an empty one and the two dot names could lead outside the output
// folder or make no usable file name, so they are refused before anything is written.
TEST_F(ImportCommandTest, PrefixIsAFileNamePartOnly) {
    TempDir dir;
    const std::vector<std::string> images = WriteWide(dir.Path().string());
    const std::string lights = WriteLightList(dir, s_set->scene.lights);
    // A set of an earlier import beside the output folder, which "../v/victim" would reach.
    std::filesystem::create_directory(dir.File("v"));
    const std::string victim = dir.Write("v/victim.0.light.tev", "0\n0\n1\n");
    for (const char* prefix : {"../v/victim", "/", "a/b", "", ".", ".."}) {
        SCOPED_TRACE(prefix);
        std::vector<std::string> args = images;
        args.insert(args.end(), {"--lights", lights, "-o", dir.File("out/set"), "-p", prefix});
        const Outcome run = Import(args);
        EXPECT_EQ(run.status, 2);
        // The message quotes the prefix as given, so for the empty one it must show an empty pair
        // of brackets.
        EXPECT_NE(run.err.find("PREFIX「" + std::string(prefix) + "」は使えません"),
                  std::string::npos)
            << run.err;
        // Looks at the parent of the requested folder: even "out" must not exist, which shows that
        // the prefix is checked before any folder is created.
        EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
        EXPECT_EQ(ReadFile(victim), "0\n0\n1\n");
    }
    // The library refuses it too, whoever calls it.
    ImportRequest request;
    // The request is complete apart from its prefix, so the exception cannot come from absent
    // pictures or lights.
    request.images = images;
    request.lights = s_set->scene.lights;
    request.folder = dir.File("out");
    request.prefix = "../v/victim";
    EXPECT_THROW(ImportSet(request), ImportError);
}

// An import that fails while writing must act as if it had never started: no file of the old set
// is replaced, and its surplus fifth pair is not removed either.
TEST_F(ImportCommandTest, FailedImportLeavesTheEarlierSetWhole) {
    TempDir dir;
    const std::vector<std::string> images = WriteWide(dir.Path().string());
    // An earlier set of five under the prefix: the scene's four and one more.
    std::vector<std::string> five = images;
    // Repeats the first picture with its own light, which is enough to make a fifth index.
    five.push_back(images[0]);
    std::vector<Vec3> fiveLights = s_set->scene.lights;
    fiveLights.push_back(s_set->scene.lights[0]);
    std::vector<std::string> args = five;
    args.insert(args.end(), {"--lights", WriteLightList(dir, fiveLights), "--white", "65535", "-o",
                             dir.File("out"), "-q"});
    ASSERT_EQ(Import(args).status, 0);
    std::vector<std::string> earlier;
    // Picture and light alternate, so file k belongs to index k / 2 and odd k are lights. Entry 5
    // is therefore scene.2.light.tev, the third light.
    for (int i = 0; i < 5; ++i)
        for (const std::string tail : {".640.480.uchar.img.tev", ".light.tev"})
            earlier.push_back(dir.File("out/scene." + std::to_string(i) + tail));
    std::vector<std::string> before;
    for (const std::string& path : earlier) before.push_back(ReadFile(path));

    // The new set of four (darker) cannot write its third light: a folder holds that name.
    std::filesystem::remove(earlier[5]);
    // A folder cannot be replaced by a regular file, which makes this one write fail on any
    // platform without touching permissions.
    std::filesystem::create_directory(earlier[5]);
    before[5].clear();
    args = images;
    // Another white gives other pixel values, so a picture that was replaced by mistake would show
    // in the byte comparison.
    args.insert(args.end(), {"--lights", WriteLightList(dir, s_set->scene.lights), "--white",
                             "30000", "-o", dir.File("out"), "-q"});
    const Outcome run = Import(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(earlier[5]), std::string::npos) << run.err;
    for (std::size_t k = 0; k < earlier.size(); ++k) {
        SCOPED_TRACE(earlier[k]);
        if (k == 5) continue;
        EXPECT_EQ(ReadFile(earlier[k]), before[k]);  // neither replaced nor removed
    }
    // rfind with position 0 tests whether the name starts with ".tevra-"; a failed run must not
    // leave such working files behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out")))
        EXPECT_NE(entry.path().filename().string().rfind(".tevra-", 0), 0u) << entry.path();
}

TEST_F(ImportCommandTest, DecodingStaysWithinItsMemoryBudget) {
    // Worked out, 640 × 480 × 16 is 4,915,200 and 480 × 640 × 24 is 7,372,800, together 12,288,000
    // bytes for one picture.
    const std::uint64_t cost = DecodeCost(640, 480);
    EXPECT_EQ(cost, 640u * 480 * 16 + 480u * 640 * 24);
    struct Case {
        int wanted;
        std::uint64_t budget;
        int together;
    };
    // The answer is the budget divided by the cost, rounded down and capped at the wanted number:
    // 100 costs still give 4, one byte short of four gives 3, and one byte short of a single
    // picture gives 0.
    const Case cases[] = {
        {4, 100 * cost, 4}, {4, 4 * cost, 4}, {4, 4 * cost - 1, 3},
        {4, cost, 1},       {4, cost - 1, 0}, {1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesDecodedTogether(c.wanted, 640, 480, c.budget), c.together)
            << c.wanted << " " << c.budget;
    // 20000 × 20000 pictures: one alone takes 6.7 GB.
    EXPECT_EQ(PicturesDecodedTogether(4, 20000, 20000, std::uint64_t{8} << 30), 1);

    // One at a time gives the same set as several; not even one fails before anything is read.
    TempDir dir;
    ImportRequest request;
    request.images = WriteWide(dir.Path().string());
    request.lights = s_set->scene.lights;
    request.white = 65535.0;
    // Four threads and the default budget for the first run; the second keeps the threads but has
    // a budget for one picture, so only the grouping differs between the two sets.
    request.threads = 4;
    request.folder = dir.File("many");
    ImportSet(request);
    request.decodeBudget = cost;
    request.folder = dir.File("one");
    ImportSet(request);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "/scene." + std::to_string(i) + ".640.480.uchar.img.tev";
        EXPECT_EQ(ReadFile(dir.File("one") + name), ReadFile(dir.File("many") + name));
    }
    // One byte less than a single picture needs, so none can be decoded and the import has to give
    // up.
    request.decodeBudget = cost - 1;
    request.folder = dir.File("none");
    try {
        ImportSet(request);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& error) {
        // Only the start is compared, which leaves room for details after the message. Tr gives
        // the text in the current language, so the check does not depend on which one is set.
        EXPECT_EQ(std::string(error.what()).rfind(Tr(kMessageNoMemory), 0), 0u) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("none")));
}

// Single-channel pictures are expected to fill all three output channels, and light files given
// one per picture to arrive unchanged.
TEST_F(ImportCommandTest, GreyWideImagesAreReplicatedAndPerImageLightFilesWork) {
    TempDir dir;
    std::vector<std::string> args;
    std::vector<std::string> lightFiles;
    for (std::size_t i = 0; i < 3; ++i) {
        // Green channel only, as a grey picture.
        std::vector<std::uint16_t> grey(static_cast<std::size_t>(s_set->scene.width) *
                                        s_set->scene.height);
        // Picks the green value of each interleaved RGB pixel, at p × 3 + 1, and widens it by 257
        // so that a white of 65535 restores it exactly.
        for (std::size_t p = 0; p < grey.size(); ++p)
            grey[p] = static_cast<std::uint16_t>(s_set->scene.images[i][p * 3 + 1] * 257);
        args.push_back(dir.File("g" + std::to_string(i) + ".png"));
        imageio::WritePng16(args.back(), s_set->scene.width, s_set->scene.height, 1, grey);
        lightFiles.push_back(s_set->files.lights[i]);
    }
    args.push_back("--light-files");
    // --light-files takes a run of values, which ends at the next option; that is why the options
    // follow the files.
    args.insert(args.end(), lightFiles.begin(), lightFiles.end());
    args.insert(args.end(), {"--white", "65535", "-o", dir.File("out"), "-q"});
    const Outcome run = Import(args);
    ASSERT_EQ(run.status, 0) << run.err;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string bytes =
            ReadFile(dir.File("out/scene." + std::to_string(i) + ".640.480.uchar.img.tev"));
        ASSERT_EQ(bytes.size(), s_set->scene.images[i].size());
        // Walks over output bytes, not pixels. Integer division finds the pixel: byte 5 gives 5 /
        // 3 × 3 + 1 = 4, the green value of pixel 1, which all three of its bytes must equal.
        for (std::size_t p = 0; p < bytes.size(); ++p)
            ASSERT_EQ(static_cast<unsigned char>(bytes[p]), s_set->scene.images[i][p / 3 * 3 + 1])
                << p;
        EXPECT_EQ(ReadFile(dir.File("out/scene." + std::to_string(i) + ".light.tev")),
                  ReadFile(s_set->files.lights[i]));
    }
}

// Help is a success, so it exits with 0 and prints to standard output. It needs no scene and
// therefore stays outside the fixture.
TEST(ImportHelp, ExplainsWhenToLinearise) {
    const Outcome help = Import({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--linearize srgb"), std::string::npos);
    EXPECT_NE(help.out.find("0.1 %"), std::string::npos);
}

// Multiplies the value by the factor, rounds halves up and limits the result to 0..255.
TEST(Quantise, RoundsAndLimits) {
    EXPECT_EQ(Quantise(0.5 / 255.0, 255.0), 1);
    EXPECT_EQ(Quantise(0.49 / 255.0, 255.0), 0);
    EXPECT_EQ(Quantise(2.0, 255.0), 255);
    EXPECT_EQ(Quantise(-1.0, 255.0), 0);
    // NaN fails every ordered comparison, so it needs a defined result of its own. The next
    // product overflows to infinity and must be limited before the conversion, because converting
    // either to an integer is undefined in C++.
    EXPECT_EQ(Quantise(std::nan(""), 255.0), 0);
    EXPECT_EQ(Quantise(1e300, 1e300), 255);
}

// The factor is 255 divided by the value at the chosen rank. With 0.001 of 1000 values, one may
// lie above it: 0.998 lands on 255, and 0.999 comes to about 255.26, which Quantise limits to 255.
TEST(BrightShareFactor, PutsTheGivenShareAtTheTop) {
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) values.push_back(i / 1000.0);
    // All but the brightest 0.1 %: rank 998 of 0..999.
    EXPECT_DOUBLE_EQ(BrightShareFactor(values, 0.001), 255.0 / 0.998);
    // With black pictures the value at the rank is 0 and with no values there is none, so no
    // division is possible; both give the plain factor 255.
    EXPECT_EQ(BrightShareFactor(std::vector<double>(10, 0.0), 0.001), 255.0);
    EXPECT_EQ(BrightShareFactor({}, 0.001), 255.0);
}

}  // namespace
}  // namespace tevra::import
