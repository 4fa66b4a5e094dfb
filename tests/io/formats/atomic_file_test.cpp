#include "io/formats/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/formats/file_error.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

using testing::FileNames;
using testing::ReadFile;

TEST(AtomicFileTest, WriterDestroyedBeforeCommitLeavesTheTargetAlone) {
    testing::TempDir dir;
    const std::string path = dir.Write("target", "earlier");
    {
        AtomicFileWriter writer(path);
        EXPECT_FALSE(writer.WritesDirectly());
        writer.Write("new", 3);
        EXPECT_EQ(ReadFile(path), "earlier");  // nothing is visible before Commit
    }
    EXPECT_EQ(ReadFile(path), "earlier");
    EXPECT_EQ(FileNames(dir.Path().string()), std::set<std::string>{"target"});
}

TEST(AtomicFileTest, CommitPutsEveryPieceInPlace) {
    testing::TempDir dir;
    const std::string path = dir.File("new");
    AtomicFileWriter writer(path);
    writer.Write("one ", 4);
    writer.Write("", 0);
    writer.Write("two", 3);
    writer.Commit();
    EXPECT_EQ(ReadFile(path), "one two");
    EXPECT_EQ(FileNames(dir.Path().string()), std::set<std::string>{"new"});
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

TEST(AtomicFileTest, ReplacingWritersPutTheFileInPlaceOfALinkAndLeaveItsTargetAlone) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* points;  // where the link at the name points, relative to the folder
    };
    const Case cases[] = {
        {"a file outside the folder", "../victim"},
        {"a folder", "."},
        {"nothing", "missing/file"},
        {"itself", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        fs::create_directory(dir.File("out"));
        const std::string victim = dir.Write("victim", "victim's own");
        const std::string name = dir.File("out/name");
        fs::create_symlink(c.points, name);
        WriteWholeFile(name, "new", 3, LinkAtName::kReplace);
        EXPECT_FALSE(fs::is_symlink(name));
        EXPECT_EQ(ReadFile(name), "new");
        EXPECT_EQ(ReadFile(victim), "victim's own");
        EXPECT_EQ(FileNames(dir.File("out")), std::set<std::string>{"name"});
    }
    // Two names linked to one file both keep what was written under them.
    testing::TempDir dir;
    const std::string shared = dir.Write("shared", "earlier");
    fs::create_symlink(shared, dir.File("one"));
    fs::create_symlink(shared, dir.File("two"));
    WriteWholeFile(dir.File("one"), "1", 1, LinkAtName::kReplace);
    WriteWholeFile(dir.File("two"), "2", 1, LinkAtName::kReplace);
    EXPECT_EQ(ReadFile(dir.File("one")), "1");
    EXPECT_EQ(ReadFile(dir.File("two")), "2");
    EXPECT_EQ(ReadFile(shared), "earlier");
    // A link to a device is still written through.
    fs::create_symlink("/dev/null", dir.File("null"));
    AtomicFileWriter null(dir.File("null"), LinkAtName::kReplace);
    EXPECT_TRUE(null.WritesDirectly());
    // So is a link standing for a descriptor (as /dev/stdout for a redirected output): the link
    // stays, and the file the descriptor is open on gets the content.
    const std::string redirected = dir.Write("redirected", "earlier");
    const int fd = ::open(redirected.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(fd), dir.File("stdout"));
    WriteWholeFile(dir.File("stdout"), "new", 3, LinkAtName::kReplace);
    ::close(fd);
    EXPECT_TRUE(fs::is_symlink(dir.File("stdout")));
    EXPECT_EQ(ReadFile(redirected), "new");
}

// Writers of three files in two folders and of a device, committed together.
struct Series {
    explicit Series(const testing::TempDir& dir) {
        std::filesystem::create_directory(dir.File("b"));
        paths = {dir.Write("one", "earlier"), dir.File("b/two"), "/dev/null", dir.File("three")};
        for (const std::string& path : paths) {
            writers.push_back(std::make_unique<AtomicFileWriter>(path));
            writers.back()->Write(path.data(), path.size());
        }
    }
    std::vector<AtomicFileWriter*> All() const {
        std::vector<AtomicFileWriter*> all;
        for (const auto& writer : writers) all.push_back(writer.get());
        return all;
    }
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
};

TEST(AtomicFileTest, CommitTogetherPutsEveryFileInPlace) {
    testing::TempDir dir;
    Series series(dir);
    EXPECT_EQ(ReadFile(series.paths[0]), "earlier");  // nothing is visible before the commit
    AtomicFileWriter::CommitTogether(series.All());
    for (std::size_t i = 0; i < series.paths.size(); ++i) {
        EXPECT_TRUE(series.writers[i]->Committed());
        if (i != 2) {  // the device keeps nothing
            EXPECT_EQ(ReadFile(series.paths[i]), series.paths[i]);
        }
    }
    EXPECT_EQ(FileNames(dir.Path().string()), (std::set<std::string>{"b", "one", "three"}));
    EXPECT_EQ(FileNames(dir.File("b")), std::set<std::string>{"two"});
    EXPECT_NO_THROW(AtomicFileWriter::CommitTogether(series.All()));  // nothing left to do
}

TEST(AtomicFileTest, CommitTogetherStopsAtTheFirstFileThatFails) {
    testing::TempDir dir;
    Series series(dir);
    // A folder that a file cannot replace, where the second file goes.
    std::filesystem::create_directories(dir.File("b/two/inside"));
    try {
        AtomicFileWriter::CommitTogether(series.All());
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), series.paths[1]);
    }
    EXPECT_TRUE(series.writers[0]->Committed());
    EXPECT_EQ(ReadFile(series.paths[0]), series.paths[0]);
    for (std::size_t i = 1; i < series.paths.size(); ++i)
        EXPECT_FALSE(series.writers[i]->Committed());
    series.writers.clear();  // the writers not committed remove their temporary files
    EXPECT_EQ(FileNames(dir.Path().string()), (std::set<std::string>{"b", "one"}));
    EXPECT_EQ(FileNames(dir.File("b")), std::set<std::string>{"two"});
}

}  // namespace
}  // namespace tevra
