/*
 * Checks how a list of file names is sorted into numbered images and lights, using path strings
 * alone. The table test runs ClassifySelection for 640 x 480 and 3 to 10 files of each kind, then
 * compares the verdict, the pair count, the slot table and the shared name. Two further tests
 * cover lists longer than the 20 entries kept and the reading of numbers at the limits of int.
 */
#include "commands/selection.h"

#include <gtest/gtest.h>

#include <climits>

namespace tevra {
namespace {

std::string Image(const std::string& prefix, int index) {
    return prefix + "." + std::to_string(index) + ".640.480.uchar.img.tev";
}
std::string Light(const std::string& prefix, int index) {
    return prefix + "." + std::to_string(index) + ".light.tev";
}
// Puts all images before all lights, so a match can only come from the index in the name, not from
// neighbouring positions. Pairs("g", 5, 1) gives image 5 and then light 5.
std::vector<std::string> Pairs(const std::string& prefix, int first, int count) {
    std::vector<std::string> paths;
    for (int i = first; i < first + count; ++i) paths.push_back(Image(prefix, i));
    for (int i = first; i < first + count; ++i) paths.push_back(Light(prefix, i));
    return paths;
}
// The first list is taken by value and the others are appended to that copy in argument order. A
// braced list cannot be deduced for the pack, so callers spell out std::vector<std::string> for
// later arguments.
template <class... Lists>
std::vector<std::string> Join(std::vector<std::string> all, const Lists&... more) {
    (all.insert(all.end(), more.begin(), more.end()), ...);
    return all;
}

struct SelectionCase {
    const char* name;
    std::vector<std::string> paths;
    bool accepted;
    // Counts the indices that have both an image and a light. It can be 0 for an accepted
    // selection: images 0 to 2 with lights 3 to 5 have equal counts but no index in common.
    int pairCount;
    // The position is the index from the file name and the value its packed slot, or -1 where
    // there is no pair. Pairs 2, 5 and 9 take slots 0, 1 and 2.
    std::vector<int> slotOfIndex;  // checked when accepted
    // The start shared by the names: "abc" and "abd" give "ab", and "other.txt" beside "scene"
    // files leaves it empty.
    std::string baseName;          // checked when accepted
};

TEST(SelectionTest, ClassifiesCountsAndPairs) {
    const std::vector<int> firstThree = {0, 1, 2, -1, -1, -1, -1, -1, -1, -1};
    const SelectionCase cases[] = {
        {"four complete pairs",
         Pairs("/data/scene", 0, 4),
         true,
         4,
         {0, 1, 2, 3, -1, -1, -1, -1, -1, -1},
         "scene"},
        {"images 0-2 and lights 3-5 match no index",
         Join({Image("s", 0), Image("s", 1), Image("s", 2)},
              std::vector<std::string>{Light("s", 3), Light("s", 4), Light("s", 5)}),
         true, 0, std::vector<int>(10, -1), "s"},
        {"ten pairs fill every slot",
         Pairs("d/t", 0, 10),
         true,
         10,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         "t"},
        {"an eleventh image is too many",
         Join(Pairs("t", 0, 10), std::vector<std::string>{Image("t", 3)}),
         false,
         0,
         {},
         ""},
        {"three images and four lights",
         Join(Pairs("t", 0, 3), std::vector<std::string>{Light("t", 3)}),
         false,
         0,
         {},
         ""},
        {"two pairs are too few", Pairs("t", 0, 2), false, 0, {}, ""},
        {"a height other than 480 makes the selection invalid",
         Join(Pairs("a", 0, 3), std::vector<std::string>{"a.1.640.240.uchar.img.tev"}),
         false,
         0,
         {},
         ""},
        {"a width other than 640 is only ignored",
         Join(Pairs("a", 0, 3), std::vector<std::string>{"a.1.320.480.uchar.img.tev"}), true, 3,
         firstThree, "a"},
        {"a saved normal file makes the selection invalid",
         Join(Pairs("a", 0, 3), std::vector<std::string>{"a.640.480.normal.tev"}),
         false,
         0,
         {},
         ""},
        {"an index of 10 is out of range",
         Join(Pairs("a", 0, 2), std::vector<std::string>{Image("a", 10), Light("a", 10)}),
         false,
         0,
         {},
         ""},
        {"a negative index is out of range",
         Join(Pairs("a", 0, 2),
              std::vector<std::string>{"a.-1.640.480.uchar.img.tev", Light("a", 2)}),
         false,
         0,
         {},
         ""},
        {"a letter index reads as 0",
         {"s.a.light.tev", Light("s", 1), Light("s", 2), Image("s", 0), Image("s", 1),
          Image("s", 2)},
         true,
         3,
         firstThree,
         "s"},
        {"a file not ending in .tev takes part in the prefix",
         Join(Pairs("scene", 0, 3), std::vector<std::string>{"other.txt"}), true, 3, firstThree,
         ""},
        {"a name without a second dot is dropped", Join({"x.tev"}, Pairs("scene", 0, 3)), true, 3,
         firstThree, "scene"},
        {"prefix of names that differ late",
         {"abc.0.light.tev", "abd.0.640.480.uchar.img.tev", Light("abc", 1), Light("abc", 2),
          "abd.1.640.480.uchar.img.tev", "abd.2.640.480.uchar.img.tev"},
         true,
         3,
         firstThree,
         "ab"},
        {"gaps in the indices are packed",
         Join(Pairs("g", 2, 1), Pairs("g", 5, 1), Pairs("g", 9, 1)),
         true,
         3,
         {-1, -1, 0, -1, -1, 1, -1, -1, -1, 2},
         "g"},
        {"a prefix with dots", Pairs("my.scene.v2", 0, 3), true, 3, firstThree, "my.scene.v2"},
        {"a huge index saturates instead of overflowing",
         Join(Pairs("a", 0, 3), std::vector<std::string>{"a.99999999999999999999.light.tev"}),
         false,
         0,
         {},
         ""},
        {"nothing selected", {}, false, 0, {}, ""},
    };
    for (const SelectionCase& c : cases) {
        const Selection s = ClassifySelection(c.paths, 640, 480, 3, 10);
        EXPECT_EQ(s.accepted, c.accepted) << c.name;
        // A wrong verdict is already reported above. The other fields of a refused case are only
        // fillers in the table, so they are not compared.
        if (!c.accepted || !s.accepted) continue;
        EXPECT_EQ(s.pairCount, c.pairCount) << c.name;
        EXPECT_EQ(s.slotOfIndex, c.slotOfIndex) << c.name;
        EXPECT_EQ(s.baseName, c.baseName) << c.name;
    }
}

TEST(SelectionTest, EntriesBeyondTwentyOverwriteTheLastPosition) {
    // The list has 6 + 20 + 1 = 27 paths. Positions 0 to 18 take the six paired files and notes 0
    // to 12; notes 13 to 19 each pass through position 19 before "q.last.txt" ends up there, so
    // seven paths are lost.
    std::vector<std::string> paths = Pairs("p", 0, 3);
    for (int i = 0; i < 20; ++i) paths.push_back("p.note" + std::to_string(i) + ".txt");
    paths.push_back("q.last.txt");
    const Selection s = ClassifySelection(paths, 640, 480, 3, 10);
    // This has to stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(s.entries.size(), 20u);
    EXPECT_EQ(s.entries.back().path, "q.last.txt");
    // Positions 0 to 18 keep their paths; every one that passed through position 19 is lost.
    EXPECT_EQ(s.lostPaths, std::vector<std::string>(paths.begin() + 19, paths.end() - 1));
    // The three pairs come first in the list and so are among the entries kept.
    EXPECT_TRUE(s.accepted);
    EXPECT_EQ(s.baseName, "");  // "q" shares nothing with "p"
}

TEST(SelectionTest, NameNumbersReadLikeAtoiWithoutOverflow) {
    EXPECT_EQ(ReadNameNumber("  42abc"), 42);
    EXPECT_EQ(ReadNameNumber("-3"), -3);
    EXPECT_EQ(ReadNameNumber("+7"), 7);
    // Text without digits reads as 0, which is why "s.a.light.tev" pairs with image 0 in the table
    // above.
    EXPECT_EQ(ReadNameNumber("abc"), 0);
    EXPECT_EQ(ReadNameNumber(""), 0);
    // std::atoi is undefined for a value that does not fit an int; this reader stops at the
    // nearest limit and keeps the sign.
    EXPECT_EQ(ReadNameNumber("99999999999999999999"), INT_MAX);
    EXPECT_EQ(ReadNameNumber("-99999999999999999999"), INT_MIN);
}

}  // namespace
}  // namespace tevra
