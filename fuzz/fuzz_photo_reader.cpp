// The photograph readers (PNG, JPEG, TIFF) on arbitrary files, and on small valid PNG and TIFF
// files with fuzzed bytes written over them: every file gives a picture whose samples match its
// size, or a FileError naming it, and a header that claims a huge picture never makes the reader
// take memory it cannot have.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "io/codecs/image_read.h"
#include "io/codecs/image_write.h"
#include "io/formats/file_error.h"

namespace {

using namespace tevra;

std::string ReadBack(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
        std::fclose(f);
    }
    return bytes;
}

// Small valid files to start from, made once with the program's own writers.
const std::vector<std::string>& Templates() {
    static const std::vector<std::string> templates = [] {
        std::vector<std::string> t;
        const std::string png = fuzz::ScratchFolder() + "/template.png";
        std::vector<std::uint8_t> pixels(5 * 4 * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 9);
        imageio::WritePng8(png, 5, 4, 3, pixels, {{"Comment", "tevra"}});
        t.push_back(ReadBack(png));
        std::vector<std::uint16_t> deep(3 * 2 * 4, 40000);
        imageio::WritePng16(png, 3, 2, 4, deep);
        t.push_back(ReadBack(png));
        const std::string tiff = fuzz::ScratchFolder() + "/template.tif";
        imageio::WriteFloatTiff(tiff, 4, 3, 3, std::vector<float>(36, 0.5f), "normals");
        t.push_back(ReadBack(tiff));
        return t;
    }();
    return templates;
}

void CheckImage(const imageio::Image& image) {
    fuzz::Require(image.width > 0 && image.height > 0, "a picture has a size");
    fuzz::Require(image.channels >= 1 && image.channels <= 4, "1 to 4 channels");
    fuzz::Require(image.bitDepth == 8 || image.bitDepth == 16, "8 or 16 bits");
    fuzz::Require(image.samples.size() ==
                      static_cast<std::size_t>(image.width) * image.height * image.channels,
                  "a sample for every pixel and channel");
    if (image.bitDepth == 8)
        for (std::uint16_t s : image.samples) fuzz::Require(s <= 255, "8-bit samples below 256");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra::fuzz;
    ByteReader in(data, size);
    const int mode = in.Pick(4);
    std::string bytes;
    if (mode == 0) {
        bytes = in.Rest();
    } else {
        // A template with up to 16 bytes replaced at fuzzed offsets, then maybe cut short.
        bytes = Templates()[static_cast<std::size_t>(mode - 1)];
        const int edits = in.Pick(17);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at =
                (static_cast<std::size_t>(in.Byte()) << 8 | in.Byte()) % bytes.size();
            bytes[at] = static_cast<char>(in.Byte());
        }
        if (in.Pick(4) == 0) bytes.resize(bytes.size() * in.Byte() / 256);
    }
    const std::string path = WriteScratchFile("photo", bytes);
    // For a closer look at a file that found a fault.
    if (const char* dump = std::getenv("TEVRA_FUZZ_DUMP")) {
        if (FILE* f = std::fopen(dump, "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    try {
        CheckImage(tevra::imageio::ReadImage(path));
    } catch (const tevra::FileError& error) {
        Require(error.Path() == path && !error.Cause().empty(), "the error names file and cause");
    }
    try {
        int width = 0, height = 0;
        tevra::imageio::ReadImageSize(path, width, height);
        Require(width > 0 && height > 0, "a size read from a header is positive");
    } catch (const tevra::FileError&) {
    }
    try {
        tevra::imageio::ReadPngText(path);
    } catch (const tevra::FileError&) {
    }
    try {
        const tevra::imageio::FloatImage image = tevra::imageio::ReadFloatTiff(path);
        Require(image.samples.size() ==
                    static_cast<std::size_t>(image.width) * image.height * image.channels,
                "a float sample for every pixel and channel");
    } catch (const tevra::FileError&) {
    }
    return 0;
}
