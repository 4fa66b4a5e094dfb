// The image reader on arbitrary files: a file that holds the whole picture fills it byte for
// byte; a shorter one fails with a FileError and keeps exactly the bytes that were there.
#include <string>

#include "fuzz_support.h"
#include "io/formats/file_error.h"
#include "io/formats/image_file.h"
#include "workspace/tevra_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra;
    using namespace tevra::fuzz;
    ByteReader in(data, size);
    const int width = 1 + in.Pick(16);
    const int height = 1 + in.Pick(16);
    const std::string bytes = in.Rest();
    const std::string path = WriteScratchFile(
        "fuzz.0." + std::to_string(width) + "." + std::to_string(height) + ".uchar.img.tev", bytes);
    const std::size_t need = static_cast<std::size_t>(width) * height * 3;

    SilentWindow window;
    CTevraView view(window, width, height);
    Require(view.IsUsable(), "a small workspace can be built");
    PixelMap8& image = view.m_images[3];
    const std::uint8_t mark = 0xA5;
    for (std::size_t i = 0; i < image.Size(); ++i)
        for (int c = 0; c < 3; ++c) image.Data()[i][c] = mark;
    bool failed = false;
    try {
        view.ReadImageFile(path, 3);
    } catch (const FileError& error) {
        failed = true;
        Require(error.Path() == path && !error.Cause().empty(), "the error names file and cause");
    }
    Require(window.waitDepth == 0, "the wait cursor is ended");
    Require(failed == (bytes.size() < need), "only a short file fails");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3 + c;
                const std::uint8_t expected =
                    at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : mark;
                Require(image[x][y][c] == expected, "byte (y * width + x) * 3 + c is [x][y][c]");
            }
    return 0;
}
