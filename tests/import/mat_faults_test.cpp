// MATLAB true normals that are cut short or claim far more than they hold: read failures that
// name the file, found before the array is read or inflated.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_error.h"
#include "import/reference_input.h"
#include "io/formats/file_error.h"
#include "support/temp_dir.h"

namespace tevra::import {
namespace {

using testing::TempDir;

// Writes the host's byte order, which must be little-endian to agree with the mark in Header().
void Put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// Fills up to a multiple of 8: 12 bytes get 4 more, while 16 get none thanks to the outer
// remainder. Counting from the start of a body works because the 128-byte header and the 8-byte
// tags keep the alignment.
void Pad(std::string& out) { out.append((8 - out.size() % 8) % 8, '\0'); }

// 116 bytes of text, 8 zero bytes, 2 of version and 2 of byte-order mark make 128. The version
// needs its explicit length, since its first byte is zero and would end a C string.
std::string Header() {
    std::string header = "MATLAB 5.0 MAT-file, made by a test";
    header.resize(116, ' ');
    header.append(8, '\0');
    header += std::string("\x00\x01", 2) + "IM";
    return header;
}

// A double array element of h × w × 3 whose real part's tag says `stored` bytes and that holds
// `held` bytes of value 0.5 (all the data when held is the whole).
std::string ArrayElement(int h, int w, std::uint64_t stored, std::uint64_t held) {
    // The parts before the numbers take 72 bytes: 16 for the flags, 24 for the dimensions with
    // padding, 24 for the name with padding and 8 for the data tag. The outer tag is put on last
    // because it needs the finished size.
    std::string body;
    Put32(body, 6), Put32(body, 8), Put32(body, 6), Put32(body, 0);  // flags: a double array
    Put32(body, 5), Put32(body, 12);
    Put32(body, static_cast<std::uint32_t>(h)), Put32(body, static_cast<std::uint32_t>(w));
    Put32(body, 3), Pad(body);
    Put32(body, 1), Put32(body, 9), body += "Normal_gt", Pad(body);
    // The claim goes in unchecked against what follows, which lets a test make the two disagree.
    // It must fit in 32 bits.
    Put32(body, 9), Put32(body, static_cast<std::uint32_t>(stored));
    const double half = 0.5;
    for (std::uint64_t i = 0; i < held / 8; ++i)
        body.append(reinterpret_cast<const char*>(&half), 8);
    Pad(body);
    std::string element;
    Put32(element, 14), Put32(element, static_cast<std::uint32_t>(body.size()));
    return element + body;
}

std::string Compressed(const std::string& element) {
    // compressBound gives the worst case, which compress needs as room; it then sets length to the
    // bytes really used, and the string is cut to that.
    uLongf length = compressBound(element.size());
    std::string packed(length, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &length,
                       reinterpret_cast<const Bytef*>(element.data()), element.size()),
              Z_OK);
    packed.resize(length);
    std::string out;
    // The packed data holds a whole element with its own tag, and this outer tag counts the
    // compressed bytes.
    Put32(out, 15), Put32(out, static_cast<std::uint32_t>(packed.size()));
    return out + packed;
}

TEST(MatFaults, CutArraysAreReadFailuresNamingTheFile) {
    TempDir dir;
    const int w = 40, h = 30;
    const std::uint64_t bytes = 8ull * w * h * 3;
    const std::string whole = ArrayElement(h, w, bytes, bytes);
    const std::string file = Header() + whole;
    const std::string packed = Header() + Compressed(whole);
    // The uncut files must read first, plain and compressed; otherwise the failures below could
    // come from a badly built file instead of the cut.
    ASSERT_EQ(ReadGroundTruth(dir.Write("whole.mat", file), "Normal_gt", false, w, h).normals[0][2],
              0.5);
    ASSERT_EQ(ReadGroundTruth(dir.Write("packed.mat", packed), "Normal_gt", false, w, h)
                  .normals.back()[0],
              0.5);
    // The full data is 8 × 40 × 30 × 3 = 28800 bytes. The two "shorter" cases hold 14400 and say
    // so in the data tag, so their tags agree with the bytes and just the dimensions contradict
    // them. The last case keeps the 8-byte tag and 60 bytes of the stream, with the tag still
    // claiming the full length.
    const std::pair<const char*, std::string> cases[] = {
        {"download cut in half", file.substr(0, file.size() / 2)},
        {"compressed download cut in half", packed.substr(0, packed.size() / 2)},
        {"data element shorter than the dimensions",
         Header() + ArrayElement(h, w, bytes / 2, bytes / 2)},
        {"compressed data element shorter than the dimensions",
         Header() + Compressed(ArrayElement(h, w, bytes / 2, bytes / 2))},
        {"compressed stream cut short inside its element",
         Header() + Compressed(ArrayElement(h, w, bytes, bytes)).substr(0, 8 + 60)},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        const std::string path = dir.Write("Normal_gt.mat", content);
        try {
            ReadGroundTruth(path, "Normal_gt", false, w, h);
            ADD_FAILURE() << "read as whole";
        } catch (const FileError& error) {
            // The path is checked through the accessor, not by searching the message.
            EXPECT_EQ(error.Path(), path);
        } catch (const ImportError& error) {
            ADD_FAILURE() << "not a read failure: " << error.what();
        }
    }
}

// A compressed array that claims 12000 × 12000 × 3 and inflates to hundreds of megabytes is
// refused for its size before any of it is inflated: the reading child's peak stays small.
TEST(MatFaults, CompressedBombIsRefusedBeforeInflating) {
    TempDir dir;
    // 3,456,000,000 bytes, which still fits the 32-bit size in the data tag.
    const std::uint64_t claimed = 8ull * 12000 * 12000 * 3;
    const std::uint64_t held = std::uint64_t{384} << 20;
    // Built without data, so this is 80 bytes; the zeros are fed to the compressor later and never
    // stand in memory as a whole.
    std::string start = ArrayElement(12000, 12000, claimed, 0);
    // The element's own byte count as the claim makes it.
    const std::uint32_t total = static_cast<std::uint32_t>(start.size() - 8 + held);
    // Overwrites the size after the type word with 72 + 402,653,184, so the outer tag matches what
    // the stream inflates to, while the inner data tag claims far more.
    std::memcpy(start.data() + 4, &total, 4);
    // The zeroed members make zlib use its default allocators.
    z_stream stream{};
    ASSERT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
    std::string packed;
    std::vector<unsigned char> out(1 << 20);
    const std::vector<unsigned char> zeros(1 << 20, 0);
    // Compresses one piece and appends the output. A full output buffer may mean that more is
    // waiting, so deflate is called again until it leaves room.
    const auto feed = [&](const void* data, std::size_t length, int flush) {
        stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
        stream.avail_in = static_cast<uInt>(length);
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            packed.append(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(start.data(), start.size(), Z_NO_FLUSH);
    // 384 rounds of 1 MiB; the last one passes Z_FINISH, which writes the end of the stream.
    for (std::uint64_t done = 0; done < held; done += zeros.size())
        feed(zeros.data(), zeros.size(), done + zeros.size() >= held ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&stream);
    std::string file = Header();
    Put32(file, 15), Put32(file, static_cast<std::uint32_t>(packed.size()));
    const std::string path = dir.Write("Normal_gt.mat", file + packed);
    packed.clear();
    // clear() keeps the capacity, so the memory is asked back before the baseline is taken.
    packed.shrink_to_fit();

    // The child starts with the parent's resident pages: its growth is what the reading took.
    long pages = 0, resident = 0;
    // The first two fields are total and resident size in pages; the conversion to KiB matches the
    // unit of ru_maxrss on Linux.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    const long startKiB = resident * (::sysconf(_SC_PAGESIZE) / 1024);
    // Reading in a child gives it a peak of its own, which wait4 reports.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes: 3 if the file was read, 0 if the refusal names the claimed size, 4 for
        // another ImportError, 5 for anything else, a FileError included.
        int code = 3;
        try {
            ReadGroundTruth(path, "Normal_gt", false, 40, 30);
        } catch (const ImportError& error) {
            code = std::string(error.what()).find("12000×12000") != std::string::npos ? 0 : 4;
        } catch (...) {
            code = 5;
        }
        // Ends the child without destructors or exit handlers, so it neither goes on with the test
        // nor prints the parent's buffered output again.
        _exit(code);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    // A child killed by a signal fails here, before its exit code is looked at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The limit is 128 MiB, a third of the 384 MiB in the stream, so holding the inflated array
    // would exceed it.
    EXPECT_LT(usage.ru_maxrss - startKiB, 128 * 1024) << "growth of the reading child in KiB";
}

}  // namespace
}  // namespace tevra::import
