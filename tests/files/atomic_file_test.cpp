#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "files/file_error.h"
#include "output/test_files.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

using testing::Names;
using testing::ReadAll;

TEST(AtomicFileTest, WriterDestroyedBeforeCommitLeavesTheTargetAlone) {
    testing::TempDir dir;
    const std::string path = dir.Write("target", "earlier");
    {
        AtomicFileWriter writer(path);
        EXPECT_FALSE(writer.WritesDirectly());
        writer.Write("new", 3);
        EXPECT_EQ(ReadAll(path), "earlier");  // nothing is visible before Commit
    }
    EXPECT_EQ(ReadAll(path), "earlier");
    EXPECT_EQ(Names(dir.Path().string()), std::set<std::string>{"target"});
}

TEST(AtomicFileTest, CommitPutsEveryPieceInPlace) {
    testing::TempDir dir;
    const std::string path = dir.File("new");
    AtomicFileWriter writer(path);
    writer.Write("one ", 4);
    writer.Write("", 0);
    writer.Write("two", 3);
    writer.Commit();
    EXPECT_EQ(ReadAll(path), "one two");
    EXPECT_EQ(Names(dir.Path().string()), std::set<std::string>{"new"});
    EXPECT_THROW(writer.Write("x", 1), FileError);  // a committed writer takes nothing more
}

TEST(AtomicFileTest, DevicesAreWrittenDirectly) {
    AtomicFileWriter null("/dev/null");
    EXPECT_TRUE(null.WritesDirectly());
    null.Write("anything", 8);
    EXPECT_NO_THROW(null.Commit());

    AtomicFileWriter full("/dev/full");
    EXPECT_THROW(full.Write("anything", 8), FileError);
}

TEST(AtomicFileTest, PipeWithoutReaderFailsInsteadOfWaiting) {
    testing::TempDir dir;
    const std::string path = dir.File("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_THROW(AtomicFileWriter writer(path), FileError);
}

}  // namespace
}  // namespace tevra
