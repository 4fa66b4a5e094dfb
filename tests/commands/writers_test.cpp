/*
 * Checks the files a view writes: the displayed picture as a 24-bit BMP and a set of normals as
 * raw doubles. Each test fills the buffers of a CTevraView, writes into a temporary folder and
 * reads the bytes back. The first tests cover the layout of the two formats, the later ones what
 * happens to an existing file, its permissions, a link and a failed write. Some tests change state
 * of the whole process, such as the umask or the file size limit, and put it back before they end.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "io/formats/file_error.h"
#include "support/files.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

using testing::FileNames;
using testing::ReadFile;

// Builds the value from the highest byte down, so the result does not depend on the byte order of
// the machine: bytes 18 00 give 0x0018 = 24. The cast to an unsigned byte matters because char may
// be signed, and a byte from 0x80 up would then fill the upper bits with ones. At most 4 bytes
// fit.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Assembles the bits as an integer and reinterprets them, so a NaN or a negative zero comes back
// with its exact pattern.
double LeDouble(const std::string& bytes, std::size_t at) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return std::bit_cast<double>(bits);
}

// Shows a shading picture whose every pixel differs from its neighbours.
void ShowPattern(CTevraView& view) {
    for (int x = 0; x < view.m_width; ++x)
        for (int y = 0; y < view.m_height; ++y)
            view.m_images[0][x][y] = PixelTriple{{static_cast<std::uint8_t>(x * 7 + y),
                                                  static_cast<std::uint8_t>(x + 3 * y + 1),
                                                  static_cast<std::uint8_t>(x ^ (y * 5))}};
    // The mode has to be marked ready before the update; a mode that is not ready is shown black,
    // as a later test relies on.
    view.m_modeReady[view.MODE_SHADING] = 1;
    view.m_displayMode = view.MODE_SHADING;
    view.UpdateDisplayBits();
}

// GoogleTest creates a new fixture for each test, so each starts with its own window and folder.
// The views are locals of the test bodies and are destroyed before the window they refer to.
class WriterTest : public ::testing::Test {
  protected:
    testing::RecordingWindow window;
    testing::TempDir dir;
};

TEST_F(WriterTest, FullSizeBmpHasTheHeaderAndTheBottomRowFirst) {
    CTevraView view(window);
    std::uint8_t* bits = view.m_displayBits.data();
    const std::uint8_t top[] = {10, 20, 30, 255}, bottom[] = {1, 2, 3, 255};
    std::memcpy(bits, top, 4);                       // pixel (0, 0)
    std::memcpy(bits + 4 * (479 * 640), bottom, 4);  // pixel (0, 479)
    const std::string path = dir.File("picture.bmp");
    view.WriteDisplayBmp(path);

    const std::string file = ReadFile(path);
    // 54 header bytes plus 480 rows of 640 * 3 = 1920 bytes. 1920 is a multiple of 4, so the rows
    // need no padding at this size.
    ASSERT_EQ(file.size(), 921654u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The positive height at offset 22 tells a reader that the rows run from the bottom up, which
    // the two row checks below confirm.
    const struct {
        std::size_t offset;
        int size;
        std::uint32_t value;
    } fields[] = {{2, 4, 921654}, {6, 2, 0},    {8, 2, 0},  {10, 4, 54}, {14, 4, 40},
                  {18, 4, 640},   {22, 4, 480}, {26, 2, 1}, {28, 2, 24}, {30, 4, 0},
                  {34, 4, 0},     {38, 4, 0},   {42, 4, 0}, {46, 4, 0},  {50, 4, 0}};
    for (const auto& f : fields) EXPECT_EQ(Le(file, f.offset, f.size), f.value) << f.offset;
    EXPECT_EQ(file.substr(54, 3), "\x01\x02\x03");               // bottom row stored first
    EXPECT_EQ(file.substr(54 + 479 * 1920, 3), "\x0a\x14\x1e");  // top row last, byte 3 dropped
    // The depth must be back at 0 while its maximum reached at least 1: the wait state was entered
    // during the write and left again.
    EXPECT_EQ(window.waitDepth, 0);
    EXPECT_GE(window.maxWaitDepth, 1);
}

TEST_F(WriterTest, BmpDecodesToTheDisplayedPixelsTheRightWayUp) {
    // The widths cover different paddings: 640 and 4 need none, 5 and 1 need one byte, and 7 needs
    // three (21 rounded up to 24).
    const struct { int width, height; } sizes[] = {{640, 480}, {5, 3}, {7, 2}, {1, 1}, {4, 4}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        CTevraView view(window, size.width, size.height);
        ShowPattern(view);
        const std::string path = dir.File("pattern.bmp");
        view.WriteDisplayBmp(path);
        const std::string file = ReadFile(path);
        // Rounds the row up to a multiple of 4: for width 5, (15 + 3) / 4 * 4 = 16.
        const std::size_t stride = (3 * static_cast<std::size_t>(size.width) + 3) / 4 * 4;
        EXPECT_EQ(file.size(), 54 + stride * static_cast<std::size_t>(size.height));

        int width = 0, height = 0, channels = 0;
        stbi_uc* decoded =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                  static_cast<int>(file.size()), &width, &height, &channels, 3);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        ASSERT_EQ(width, size.width);
        ASSERT_EQ(height, size.height);
        // Mismatches are counted and checked once per size, since a wrong row order would
        // otherwise report a failure for almost every one of 307200 pixels.
        int mismatches = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The display buffer holds 4 bytes per pixel in the order blue, green, red, while
                // the decoder returns red first, so bytes 0 and 2 are compared crosswise.
                const std::uint8_t* shown = view.m_displayBits.data() + 4 * (y * width + x);
                const stbi_uc* read = decoded + 3 * (y * width + x);  // rows from the top, RGB
                if (read[0] != shown[2] || read[1] != shown[1] || read[2] != shown[0]) ++mismatches;
            }
        }
        stbi_image_free(decoded);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(WriterTest, RowsArePaddedWithZerosToFourBytes) {
    CTevraView view(window, 5, 3);
    // With every buffer byte at 0xFF, a padding byte copied from the picture instead of set to
    // zero would show up. Each row is 15 colour bytes and one zero.
    std::fill(view.m_displayBits.begin(), view.m_displayBits.end(), 0xFF);
    const std::string path = dir.File("five.bmp");
    view.WriteDisplayBmp(path);
    const std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), 54u + 3u * 16u);
    EXPECT_EQ(Le(file, 2, 4), 54u + 3u * 16u);
    for (std::size_t row = 0; row < 3; ++row) {
        const std::string stored = file.substr(54 + 16 * row, 16);
        EXPECT_EQ(stored, std::string(15, '\xff') + '\0') << "row " << row;
    }
}

TEST_F(WriterTest, PictureThatIsNotReadyIsWrittenAsAFullSizeBlackBmp) {
    CTevraView view(window);
    // The buffer starts out non-zero, so a black file proves that the update cleared it.
    std::fill(view.m_displayBits.begin(), view.m_displayBits.end(), 0x55);
    view.m_displayMode = view.MODE_ALBEDO;
    view.UpdateDisplayBits();
    const std::string path = dir.File("black.bmp");
    view.WriteDisplayBmp(path);
    const std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), 921654u);
    // The search starts after the header, and finding no byte other than zero means the whole
    // picture is black.
    EXPECT_EQ(file.find_first_not_of('\0', 54), std::string::npos);
}

TEST_F(WriterTest, FullSizeNormalFileOfFacingNormals) {
    CTevraView view(window);
    std::fill(view.m_normal.Data(), view.m_normal.Data() + view.m_normal.Size(), Vec3{{0, 0, 1}});
    const std::string path = dir.File("scene.640.480.normal.tev");
    view.WriteNormalFile(path, view.MODE_NORMAL);
    const std::string file = ReadFile(path);
    // 640 * 480 pixels of three 8-byte doubles, with no header.
    ASSERT_EQ(file.size(), 7372800u);
    // One normal as stored: two zero doubles, then 1.0 with its lowest byte first. The length 8 is
    // passed explicitly because the literal starts with a zero byte and would otherwise give an
    // empty string.
    const std::string group = std::string(16, '\0') + std::string("\0\0\0\0\0\0\xf0\x3f", 8);
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < file.size(); at += 24)
        if (file.compare(at, 24, group) != 0) ++wrong;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(WriterTest, NormalFileHasRowsFromTheTopAndValuesExactlyAsHeld) {
    CTevraView view(window, 5, 3);
    // Values that a conversion to text or float could change: 1e-310 is subnormal and -1e300 is
    // beyond the range of float.
    const double special[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -0.0, 1e-310, -1e300};
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) {
            view.m_normalNew[x][y] = Vec3{{x + 0.25, y + 0.5, special[(x + y) % 5]}};
            // The other set gets different values, so writing the wrong one would be noticed; the
            // last check of this test reads the -1 back.
            view.m_normal[x][y] = Vec3{{-1, -1, -1}};
        }
    const std::string path = dir.File("scene-new.5.3.normal.tev");
    view.WriteNormalFile(path, view.MODE_NORMAL_NEW);
    const std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), 24u * 5u * 3u);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            for (int k = 0; k < 3; ++k) {
                // Rows follow each other from the top with x running fastest. Pixel (2, 1),
                // component 1, is double (1 * 5 + 2) * 3 + 1 = 22, at byte 176.
                const std::size_t at = 8 * static_cast<std::size_t>((y * 5 + x) * 3 + k);
                // Bits are compared because NaN is unequal to itself and -0.0 equals 0.0.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(LeDouble(file, at)),
                          std::bit_cast<std::uint64_t>(view.m_normalNew[x][y][k]))
                    << x << "," << y << "," << k;
            }
        }
    }
    view.WriteNormalFile(path, view.MODE_NORMAL);
    EXPECT_EQ(LeDouble(ReadFile(path), 0), -1.0);
}

TEST_F(WriterTest, NormalFileNeedsANormalResultId) {
    CTevraView view(window, 5, 3);
    const std::string path = dir.File("none");
    EXPECT_THROW(view.WriteNormalFile(path, view.MODE_ALBEDO), std::invalid_argument);
    // The refusal leaves neither the file nor a temporary one behind.
    EXPECT_TRUE(FileNames(dir.Path().string()).empty());
}

TEST_F(WriterTest, ReplacesAnExistingFileWholeAndKeepsItsPermissions) {
    // The earlier file is 2 MiB, far longer than the new one, so a tail left over from it would
    // show in the size: 54 + 3 rows of 16 bytes.
    const std::string path = dir.Write("old.bmp", std::string(2 << 20, 'x'));
    // Under the common umask 022 a new file would get 0644, so 0640 can be told apart from a
    // default mode.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    CTevraView view(window, 5, 3);
    view.WriteDisplayBmp(path);
    EXPECT_EQ(ReadFile(path).size(), 54u + 48u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FileNames(dir.Path().string()), std::set<std::string>{"old.bmp"});
}

TEST_F(WriterTest, NewFileGetsTheUsualModeLessTheUmask) {
    // The umask belongs to the whole process, so the earlier one is restored right after the
    // write. A mode of 0666 less 027 gives the 0640 expected below.
    const mode_t previous = umask(027);
    CTevraView view(window, 5, 3);
    const std::string path = dir.File("new.bmp");
    view.WriteDisplayBmp(path);
    umask(previous);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(WriterTest, LinkKeepsPointingAtTheReplacedFile) {
    const std::string target = dir.Write("target.bmp", "earlier");
    const std::string link = dir.File("link.bmp");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    CTevraView view(window, 5, 3);
    view.WriteDisplayBmp(link);
    struct stat info {};
    // lstat describes the link itself; stat would follow it and could not show that the link is
    // still there.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFile(target).size(), 54u + 48u);
}

TEST_F(WriterTest, FailuresNameTheFileAndTheCause) {
    CTevraView view(window, 5, 3);
    const struct {
        std::string path;
        std::string cause;
    } cases[] = {
        {"/dev/full", "ディスクの空き容量が足りません"},  // a device is written directly
        {dir.File("missing/picture.bmp"), "ファイルが見つかりません"},
        {dir.Path().string(), "フォルダーです"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Both writers go through each case: 0 writes the picture, 1 the normals.
        for (int which = 0; which < 2; ++which) {
            try {
                if (which == 0)
                    view.WriteDisplayBmp(c.path);
                else
                    view.WriteNormalFile(c.path, view.MODE_NORMAL);
                ADD_FAILURE() << "no error";
            } catch (const FileError& error) {
                EXPECT_EQ(error.Path(), c.path);
                EXPECT_NE(error.Cause().find(c.cause), std::string::npos) << error.Cause();
                EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos);
            }
            // The wait state must also end when the write throws.
            EXPECT_EQ(window.waitDepth, 0);
        }
    }
    EXPECT_NO_THROW(view.WriteDisplayBmp("/dev/null"));
}

// Limits the size of files this process may write, for the life of the object.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // By default this signal ends the process, so it is ignored before the limit is lowered.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit limit = m_previous;
        // Only the soft limit changes. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the handler second, so the default action is not in force
    // while the low limit still applies.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

  private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(WriterTest, FailedWriteLeavesTheEarlierFileIntact) {
    CTevraView view(window);
    const std::string picture = dir.Write("picture.bmp", "earlier picture");
    const std::string normals = dir.Write("normals.tev", "earlier normals");
    {
        // 64 KiB is less than either file of a full-size view (921654 and 7372800 bytes), so both
        // writes fail; a 5 x 3 view would fit. The inner block lifts the limit before the checks.
        FileSizeLimit limit(64 << 10);
        EXPECT_THROW(view.WriteDisplayBmp(picture), FileError);
        EXPECT_THROW(view.WriteNormalFile(normals, view.MODE_NORMAL), FileError);
    }
    EXPECT_EQ(ReadFile(picture), "earlier picture");
    EXPECT_EQ(ReadFile(normals), "earlier normals");
    EXPECT_EQ(FileNames(dir.Path().string()),
              (std::set<std::string>{"picture.bmp", "normals.tev"}));  // no temporary left
    EXPECT_EQ(window.waitDepth, 0);
}

TEST_F(WriterTest, FullDiscLeavesTheEarlierFileIntact) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string folder = dir.File("small");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The 64 KiB file system has room for the short earlier file but not for the 921654 bytes of
    // the new one.
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Unmounts on every way out of the test, including an early return, and before the fixture
    // removes the temporary folder that holds the mount point. MNT_DETACH detaches it even while
    // it is in use.
    struct Unmount {
        std::string folder;
        ~Unmount() { umount2(folder.c_str(), MNT_DETACH); }
    } unmount{folder};
    const std::string path = folder + "/picture.bmp";
    { std::ofstream(path, std::ios::binary) << "earlier"; }
    CTevraView view(window);
    try {
        view.WriteDisplayBmp(path);
        ADD_FAILURE() << "a full disc was not reported";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), path);
        EXPECT_NE(error.Cause().find("ディスクの空き容量が足りません"), std::string::npos)
            << error.Cause();
    }
    // The earlier content survives, so the new bytes were not written over it, and the listing
    // below shows that no partial file stays.
    EXPECT_EQ(ReadFile(path), "earlier");
    EXPECT_EQ(FileNames(folder), std::set<std::string>{"picture.bmp"});
}

}  // namespace
}  // namespace tevra
