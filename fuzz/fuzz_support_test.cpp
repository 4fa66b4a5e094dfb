// The fuzz programs' scratch folder where the shared-memory folder cannot be written.
#include "fuzz_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tevra::fuzz {
namespace {

TEST(FuzzSupportTest, ScratchFolderFallsBackWhereTheFirstCannotBeWritten) {
    testing::TempDir dir;
    const std::string locked = dir.File("locked"), open = dir.File("open");
    std::filesystem::create_directory(locked);
    std::filesystem::create_directory(open);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root may write anywhere: a missing folder stands for the unwritable one there.
    const std::string first = ::geteuid() == 0 ? dir.File("missing") : locked;
    const std::string made = MakeScratchFolder({first, open});
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(std::filesystem::path(made).parent_path(), open);
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(MakeScratchFolder({dir.File("missing")}), "");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace tevra::fuzz
