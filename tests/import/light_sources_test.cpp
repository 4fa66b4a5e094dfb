#include "import/light_sources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "basics/translation.h"
#include "import/import_error.h"
#include "io/formats/file_error.h"
#include "support/temp_dir.h"

namespace tevra::import {
namespace {

using testing::TempDir;

void ExpectLight(const Vec3& l, double x, double y, double z) {
    EXPECT_EQ(l[0], x);
    EXPECT_EQ(l[1], y);
    EXPECT_EQ(l[2], z);
}

TEST(LightList, ReadsLinesWithCommentsCommasAndCrLf) {
    TempDir dir;
    const auto lights =
        ReadLightList(dir.Write("l.txt", "# measured\n0.5 -0.25 1\r\n\n  1e-1,0,0.75\r\n-0 2 3"));
    ASSERT_EQ(lights.size(), 3u);
    ExpectLight(lights[0], 0.5, -0.25, 1.0);
    ExpectLight(lights[1], 0.1, 0.0, 0.75);
    ExpectLight(lights[2], -0.0, 2.0, 3.0);
}

TEST(LightList, NamesTheLineThatIsNotThreeNumbers) {
    TempDir dir;
    for (const char* text :
         {"0 0 1\n0 1\n", "0 0 1\n0 1 x\n", "0 0 1\n0 1 2 3\n", "0 0 1\n0 nan 1\n"}) {
        try {
            ReadLightList(dir.Write("l.txt", text));
            ADD_FAILURE() << text;
        } catch (const ImportError& e) {
            EXPECT_NE(std::string(e.what()).find("2 行目"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ReadLightList(dir.File("none.txt")), FileError);
}

TEST(LightList, TakesALeadingCountThatMustAgree) {
    TempDir dir;
    const auto lights = ReadLightList(dir.Write("l.txt", "2\n0 0 1\n0.5 0.5 0.7\n"));
    ASSERT_EQ(lights.size(), 2u);
    ExpectLight(lights[1], 0.5, 0.5, 0.7);
    try {
        ReadLightList(dir.Write("m.txt", "3\n0 0 1\n0.5 0.5 0.7\n"));
        ADD_FAILURE();
    } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find("光源 3 個ですが、光源の行は 2 行"), std::string::npos)
            << e.what();
    }
}

// Each language says the file and the line in its own word order, in both wholly.
TEST(LightFiles, LineErrorsAreWholeSentencesInEitherLanguage) {
    TempDir dir;
    const std::string lights = dir.Write("l.txt", "0 0 1\n0 0 1\n0 1\n");
    const std::string counted = dir.Write("c.txt", "3\n0 0 1\n");
    const std::string lp = dir.Write("s.lp", "1\na.png 0 0\n");
    const std::string strengths = dir.Write("i.txt", "1\n1 2\n");
    const std::string negative = dir.Write("n.txt", "1\n-2\n");
    struct Case {
        std::function<void()> read;
        std::string japanese;
        std::string english;
    };
    const Case cases[] = {
        {[&] { ReadLightList(lights); },
         "「" + lights + "」の 3 行目に「x y z」の 3 つの数がありません",
         "\"" + lights + "\", line 3: no three numbers \"x y z\""},
        {[&] { ReadLightList(counted); },
         "「" + counted + "」の 1 行目は光源 3 個ですが、光源の行は 1 行です",
         "\"" + counted + "\": the first line says 3 lights, but there are 1 light lines"},
        {[&] { ReadLpFile(lp); }, "「" + lp + "」の 2 行目に「ファイル名 x y z」がありません",
         "\"" + lp + "\", line 2: no \"file name x y z\""},
        {[&] { ReadIntensityTable(strengths); },
         "「" + strengths +
             "」の 2 行目に数が 2 つあります（光源の強さは 1 行に 1 つ、または赤 "
             "緑 青の 3 つをどの行も同じ数だけ書きます）",
         "\"" + strengths +
             "\", line 2: 2 numbers (write one intensity a line, or three for red, "
             "green and blue, the same on every line)"},
        {[&] { ReadIntensityTable(negative); },
         "「" + negative + "」の 2 行目の「-2」は正の数ではありません",
         "\"" + negative + "\", line 2: \"-2\" is not a positive number"},
    };
    for (const Case& c : cases) {
        for (const Language language : {Language::Japanese, Language::English}) {
            SCOPED_TRACE(c.japanese);
            SetUiLanguage(language);
            try {
                c.read();
                ADD_FAILURE() << "no error";
            } catch (const ImportError& e) {
                EXPECT_EQ(e.what(), language == Language::English ? c.english : c.japanese);
            }
        }
    }
    SetUiLanguage(Language::Japanese);
}

TEST(LpFile, ResolvesNamesBesideItAndKeepsBlanksInNames) {
    TempDir dir;
    const auto entries = ReadLpFile(dir.Write(
        "set.lp",
        "3\r\nimg_0.png 0.1 0.2 0.9\r\nmy photo 1.tif\t-0.5 0 0.8\r\n/abs/x.jpg 0 0 1\r\n"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].imagePath, dir.File("img_0.png"));
    EXPECT_EQ(entries[1].imagePath, dir.File("my photo 1.tif"));
    EXPECT_EQ(entries[2].imagePath, "/abs/x.jpg");
    ExpectLight(entries[1].light, -0.5, 0.0, 0.8);
}

TEST(LpFile, CountAndLinesMustAgree) {
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"3\na.png 0 0 1\nb.png 0 0 1\n", "画像の行は 2 行"},
        {"two\na.png 0 0 1\n", "1 行目は画像の数"},
        {"1\na.png 0 0\n", "2 行目"},
        {"", "1 行目は画像の数"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadLpFile(dir.Write("set.lp", text));
            ADD_FAILURE() << text;
        } catch (const ImportError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(SingleLightFile, ReadsOneLineOrTheProgramsThreeLines) {
    TempDir dir;
    ExpectLight(ReadSingleLightFile(dir.Write("a.txt", "0.1 0.2 0.3\n")), 0.1, 0.2, 0.3);
    ExpectLight(ReadSingleLightFile(dir.Write("b.light.tev", "0.5\r\n-0.2\r\n1\r\n")), 0.5, -0.2,
                1.0);
    EXPECT_THROW(ReadSingleLightFile(dir.Write("c.txt", "0.1 0.2")), ImportError);
}

TEST(Intensities, ArePositiveNumbers) {
    TempDir dir;
    EXPECT_EQ(ReadIntensities(dir.Write("i.txt", "1\r\n0.5\n\n# note\n2e0\n3")),
              (std::vector<double>{1.0, 0.5, 2.0, 3.0}));
    for (const char* text : {"1\n0\n", "1\ninf\n", "1\n-2\n", "1\nabc\n", "1\n0.9 1.0 1.1\n"})
        EXPECT_THROW(ReadIntensities(dir.Write("j.txt", text)), ImportError) << text;
}

TEST(IntensityTable, TakesOneOrThreeColumnsTheSameOnEveryLine) {
    TempDir dir;
    const IntensityTable one = ReadIntensityTable(dir.Write("a.txt", "1\n0.5\n"));
    EXPECT_FALSE(one.perChannel);
    ExpectLight(one.values[1], 0.5, 0.5, 0.5);
    const IntensityTable three =
        ReadIntensityTable(dir.Write("b.txt", "# r g b\n1 0.5 2\n3,2,1\n"));
    EXPECT_TRUE(three.perChannel);
    ASSERT_EQ(three.values.size(), 2u);
    ExpectLight(three.values[0], 1.0, 0.5, 2.0);
    for (const char* text : {"1 1 1\n1\n", "1 1\n", "1 0 1\n", "1 2 3 4\n"})
        EXPECT_THROW(ReadIntensityTable(dir.Write("c.txt", text)), ImportError) << text;
}

// An intensity so weak beside the strongest that the other pictures, divided by theirs and put
// on one 8-bit scale with it, would all be black is refused by its line.
TEST(IntensityTable, RefusesALightFarWeakerThanTheStrongest) {
    TempDir dir;
    struct Case {
        const char* text;
        std::string refusal;  // after the file's name; empty: read
    };
    const Case cases[] = {
        {"1\n1e-308\n1\n",
         "」の 2 行目の光源の強さ 1e-308 は最も強いもの（1）の 1000 分の 1 より"
         "弱く、ほかの画像がすべて黒くなります"},
        {"# r g b\n2 2 2\n2 2 1e-5\n", "」の 3 行目の光源の強さ 1e-05 は最も強いもの（2）の"},
        {"1000\n0.5\n", "」の 2 行目の光源の強さ 0.5 は最も強いもの（1000）の"},
        {"1000\n1\n", ""},  // a thousandth is still taken
        {"0.9 1.0 1.1\n2.5 2.4 2.6\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.Write("w.txt", c.text);
        try {
            ReadIntensityTable(path);
            EXPECT_TRUE(c.refusal.empty());
        } catch (const ImportError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("「" + path + c.refusal, 0), 0u) << e.what();
            EXPECT_FALSE(c.refusal.empty());
        }
    }
}

TEST(FoldLights, NormalisesFlipsAndScalesInThatOrder) {
    const std::vector<Vec3> given = {Vec3{{0.0, 3.0, 4.0}}, Vec3{{1.0, -2.0, 2.0}}};
    LightFolding folding;
    const auto same = FoldLights(given, folding);
    ExpectLight(same[1], 1.0, -2.0, 2.0);
    folding.flipY = true;
    folding.intensities = {2.0, 0.5};
    const auto flipped = FoldLights(given, folding);
    ExpectLight(flipped[0], 0.0, -6.0, 8.0);
    ExpectLight(flipped[1], 0.5, 1.0, 1.0);
    folding.normalize = true;
    const auto unit = FoldLights(given, folding);
    ExpectLight(unit[0], 0.0, -1.2, 1.6);
    folding.intensities = {1.0};
    EXPECT_THROW(FoldLights(given, folding), ImportError);
    folding.intensities.clear();
    EXPECT_THROW(FoldLights({Vec3{}}, folding), ImportError);
}

}  // namespace
}  // namespace tevra::import
