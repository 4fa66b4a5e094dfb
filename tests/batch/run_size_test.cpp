// The picture size a batch run takes from its image names, and whether it fits in memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>

#include "batch/memory_need.h"
#include "batch/picture_size.h"

namespace tevra::batch {
namespace {

// Each row lists file names and the size they should yield. The size stands in the two parts
// before the type, so d/s.0.333.201.uchar.img.tev gives 333 × 201.
TEST(RunSizeTest, SizeComesFromTheImageNames) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        int width;
        int height;
        bool mixed;
    };
    const Case cases[] = {
        {"default size", {"s.0.640.480.uchar.img.tev", "s.0.light.tev"}, 640, 480, false},
        {"odd size",
         {"d/s.0.333.201.uchar.img.tev", "d/s.1.333.201.uchar.img.tev"},
         333,
         201,
         false},
        {"no image: the fallback", {"s.0.light.tev", "notes.txt"}, 640, 480, false},
        // Left to the selection rules at the chosen size: they ignore or refuse these.
        {"unreadable width",
         {"s.0.abc.480.uchar.img.tev", "s.1.32.24.uchar.img.tev"},
         32,
         24,
         false},
        {"zero height", {"s.0.640.0.uchar.img.tev"}, 640, 480, false},
        {"too few parts", {"480.uchar.img.tev", "uchar.img.tev"}, 640, 480, false},
        {"two sizes", {"s.0.32.24.uchar.img.tev", "s.1.24.32.uchar.img.tev"}, 32, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PictureSize{} is the fallback; the rows without a usable image expect it to be 640 ×
        // 480.
        const SizeChoice choice = ChooseSelectionSize(c.paths, PictureSize{});
        EXPECT_EQ(choice.size.width, c.width);
        EXPECT_EQ(choice.size.height, c.height);
        // A mix is told by a non-empty error, yet a size still comes back: with one image each of
        // 32 × 24 and 24 × 32 it is that of the first.
        EXPECT_EQ(!choice.error.empty(), c.mixed) << choice.error;
    }
    const SizeChoice mixed = ChooseSelectionSize(
        {"a.0.32.24.uchar.img.tev", "a.1.24.32.uchar.img.tev", "a.2.32.24.uchar.img.tev"},
        PictureSize{});
    // The message groups the files by size instead of keeping their order: a.2 stands under a.0
    // although a.1 came between them.
    EXPECT_NE(mixed.error.find("32×24（2 個）:\n  a.0.32.24.uchar.img.tev\n  a.2.32.24."),
              std::string::npos)
        << mixed.error;
    EXPECT_NE(mixed.error.find("24×32（1 個）:\n  a.1.24.32.uchar.img.tev"), std::string::npos);
}

TEST(RunSizeTest, RunsFitWhileTheirPeakFits) {
    constexpr std::uint64_t kGB = 1000000000;
    RunSteps iterate;
    RunSteps surface;
    surface.surface = true;
    RunSteps estimateOnly;
    estimateOnly.iterate = false;
    struct Case {
        int width;
        int height;
        RunSteps steps;
        std::uint64_t usable;
        bool fits;
    };
    // 4000 × 3000 is 12 million pixels, so 4 GB allows about 333 bytes a pixel and 9 GB allows
    // 750; the run with the surface step has to land between the two. INT_MAX squared, about
    // 4.6e18, still fits 64 bits, but at five bytes a pixel the product would wrap and could pass
    // for a small one.
    const Case cases[] = {
        {1, 1, iterate, 1 * kGB, true},
        {640, 480, iterate, 1 * kGB, true},
        {4000, 3000, iterate, 4 * kGB, true},  // the goal: well below 8 GB
        {4000, 3000, surface, 4 * kGB, false},
        {4000, 3000, surface, 9 * kGB, true},
        {INT_MAX, INT_MAX, estimateOnly, UINT64_MAX, false},  // no overflow on the way
        {1, 1, iterate, 1000, false},                         // not even the program fits
        {0, 480, iterate, 1 * kGB, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunFitsInMemory(c.width, c.height, c.steps, c.usable), c.fits)
            << c.width << "×" << c.height << " in " << c.usable;
}

TEST(RunSizeTest, UsableMemoryHonoursTheAddressSpaceLimit) {
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &previous), 0);
    const std::uint64_t unlimited = UsableMemoryBytes();
    EXPECT_GT(unlimited, 0u);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again.
    rlimit lower = previous;
    // Below any machine's memory; nothing is allocated until the limit is lifted again.
    lower.rlim_cur = std::min<rlim_t>(previous.rlim_cur, rlim_t{1} << 30);
    // A process already held to 1 GiB or less would give the same reading twice.
    if (lower.rlim_cur == previous.rlim_cur && previous.rlim_cur != RLIM_INFINITY)
        GTEST_SKIP() << "already limited";
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lower), 0);
    const std::uint64_t limited = UsableMemoryBytes();
    // Restored before the checks, because a failing check allocates its message and later tests
    // may share this process.
    setrlimit(RLIMIT_AS, &previous);
    EXPECT_EQ(limited, std::uint64_t{1} << 30);
    EXPECT_LT(limited, unlimited);
}

}  // namespace
}  // namespace tevra::batch
