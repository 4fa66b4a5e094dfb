// The maps' storage: zeroed on every allocation, copied deeply, moved and swapped without copies.
#include "basics/pixel_map.h"

#include <gtest/gtest.h>

#include <utility>

namespace tevra {
namespace {

TEST(PixelMapTest, EveryAllocationIsZeroedAndCopiesAreIndependent) {
    // Large enough for fresh pages from the system, and small enough for the heap.
    for (const int width : {3, 1024}) {
        Vec3Map map;
        map.Allocate(width, 700);
        map[width - 1][699][2] = 5.0;
        map.Allocate(width, 700);  // a second allocation starts from zero again
        for (std::size_t i = 0; i < map.Size(); ++i)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(map.Data()[i][c], 0.0) << i;

        map[1][2][0] = 7.0;
        Vec3Map copy = map;
        copy[1][2][0] = 8.0;
        EXPECT_EQ(map[1][2][0], 7.0);
        map = copy;
        EXPECT_EQ(map[1][2][0], 8.0);
        EXPECT_NE(map.Data(), copy.Data());
        const Vec3Map& same = map;
        map = same;  // assigning a map to itself keeps it
        EXPECT_EQ(map[1][2][0], 8.0);
        EXPECT_EQ(map.Columns(), width);
        EXPECT_EQ(map.Rows(), 700);
    }
}

TEST(PixelMapTest, SwapsAndMovesKeepTheBlocks) {
    PixelMap8 a, b;
    a.Allocate(4, 3);
    b.Allocate(2, 2);
    a[3][2][1] = 9;
    const PixelTriple* blockOfA = a.Data();
    std::swap(a, b);
    EXPECT_EQ(b.Data(), blockOfA);
    EXPECT_EQ(b[3][2][1], 9);
    EXPECT_EQ(a.Size(), 4u);
    PixelMap8 moved = std::move(b);
    EXPECT_EQ(moved.Data(), blockOfA);
    PixelMap8 empty;
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(PixelMap8(empty).Size(), 0u);
}

}  // namespace
}  // namespace tevra
