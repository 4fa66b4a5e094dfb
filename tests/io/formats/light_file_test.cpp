/*
 * Writes small light files into a temporary folder and checks what the reader makes of them, one
 * number per line for x, y and z. Missing lines and text without a leading number read as 0, in
 * the manner of atof. The last test sends a vector through the formatter and back and asks for
 * equal doubles, so the text must keep full precision.
 */
#include "io/formats/light_file.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>

#include "support/needed_data.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

TEST(LightReaderTest, ReadsThreeLinesLikeAtof) {
    struct Case {
        const char* name;
        std::string text;
        double x, y, z;
    };
    // Expected values are compared with ==, so 1e-1 must give the very double that the literal 0.1
    // gives. "7x" reads as 7 because the number ends at the first character that does not fit.
    const Case cases[] = {
        {"CR LF", "0.5\r\n-0.2\r\n1\r\n", 0.5, -0.2, 1.0},
        {"LF, last line without end", "1e-1\n  2.5\n-3", 0.1, 2.5, -3.0},
        {"two lines", "0.5\n0.25\n", 0.5, 0.25, 0.0},
        {"empty file", "", 0.0, 0.0, 0.0},
        {"text that is not a number", "abc\n7x\n.5\n", 0.0, 7.0, 0.5},
        {"lines after the third are not read", "1\n2\n3\n4\n", 1.0, 2.0, 3.0},
        {"empty middle line", "1\n\n3\n", 1.0, 0.0, 3.0},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        const Vec3 light = ReadLightValues(dir.Write("l.0.light.tev", c.text));
        EXPECT_EQ(light[0], c.x) << c.name;
        EXPECT_EQ(light[1], c.y) << c.name;
        EXPECT_EQ(light[2], c.z) << c.name;
    }
}

TEST(LightReaderTest, KeepsNanAndInfinityAsRead) {
    testing::TempDir dir;
    const Vec3 light = ReadLightValues(dir.Write("l.0.light.tev", "nan\ninf\n-inf\n"));
    EXPECT_TRUE(std::isnan(light[0]));
    EXPECT_EQ(light[1], INFINITY);
    EXPECT_EQ(light[2], -INFINITY);
}

TEST(LightReaderTest, DecimalPointDoesNotDependOnTheLocale) {
    // A locale with a decimal comma must not change how "0.5" reads.
    // scripts/deps.sh generates it.
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        TEVRA_NEED(std::string("the locale de_DE.UTF-8 is not installed (bash scripts/deps.sh)"));
    EXPECT_EQ(ParseLightNumber("0.5"), 0.5);
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    setlocale(LC_NUMERIC, "C");
}

TEST(LightFileTest, FormattedLightReadsBackExactly) {
    testing::TempDir dir;
    // One third has no finite decimal form, so it comes back equal only if enough digits are
    // written.
    const Vec3 light{{0.1, -1.0 / 3.0, 0.9433981132056603}};
    const Vec3 back = ReadLightValues(dir.Write("x.light.tev", FormatLightFile(light)));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(back[k], light[k]) << k;
}

}  // namespace
}  // namespace tevra
