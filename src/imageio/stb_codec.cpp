#include "imageio/stb_codec.h"

#include <climits>
#include <memory>

#include "files/file_error.h"
#include "imageio/size_limit.h"
#include "workspace/translation.h"

// Private to this file: the test programs link their own copy of stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace tevra::imageio {

namespace {

int Length(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX
                                                            : static_cast<int>(bytes.size());
}

struct StbFree {
    void operator()(void* p) const { stbi_image_free(p); }
};

}  // namespace

bool IsPnm(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6');
}

namespace {

// stb_image reads the three numbers of a PNM header into an int with no check, so a run of ten
// or more digits overflows it (undefined behaviour). This walks the header as stb does (white
// space, comments from '#' to the end of the line, then digits) and says whether every number
// has at most nine digits.
bool PnmNumbersFit(const std::vector<std::uint8_t>& bytes) {
    const auto space = [](std::uint8_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::size_t at = 2;
    for (int number = 0; number < 3; ++number) {
        for (;;) {
            while (at < bytes.size() && space(bytes[at])) ++at;
            if (at >= bytes.size() || bytes[at] != '#') break;
            while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
        }
        int digits = 0;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') ++digits, ++at;
        if (digits > 9) return false;
    }
    return true;
}

}  // namespace

bool IsTga(const std::vector<std::uint8_t>& bytes) {
    // A PNM is never a TGA, and stb would read its header too.
    if (IsPnm(bytes)) return false;
    int w = 0, h = 0, n = 0;
    return !bytes.empty() && stbi_info_from_memory(bytes.data(), Length(bytes), &w, &h, &n) == 1;
}

Image DecodeStb(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly) {
    Image image;
    if (IsPnm(bytes) && !PnmNumbersFit(bytes))
        throw FileError(path, Tr("画像が壊れています（PNM の見出しの数が大きすぎます）"));
    int w = 0, h = 0, n = 0;
    if (stbi_info_from_memory(bytes.data(), Length(bytes), &w, &h, &n) != 1 || w <= 0 || h <= 0)
        throw FileError(path,
                        Tr("画像が壊れています（") + std::string(stbi_failure_reason()) + Tr("）"));
    image.width = w;
    image.height = h;
    if (headerOnly) return image;
    const bool wide = stbi_is_16_bit_from_memory(bytes.data(), Length(bytes)) == 1;
    if (!PlausiblePictureSize(static_cast<double>(w) * h * n * (wide ? 2 : 1), bytes.size()))
        throw FileError(path, Tr("画像の大きさがファイルの長さに合いません（壊れています）"));
    image.channels = n;
    image.bitDepth = wide ? 16 : 8;
    const std::size_t count = static_cast<std::size_t>(w) * h * n;
    if (wide) {
        std::unique_ptr<stbi_us, StbFree> data(
            stbi_load_16_from_memory(bytes.data(), Length(bytes), &w, &h, &n, 0));
        if (!data)
            throw FileError(
                path, Tr("画像が壊れています（") + std::string(stbi_failure_reason()) + Tr("）"));
        image.samples.assign(data.get(), data.get() + count);
    } else {
        std::unique_ptr<stbi_uc, StbFree> data(
            stbi_load_from_memory(bytes.data(), Length(bytes), &w, &h, &n, 0));
        if (!data)
            throw FileError(
                path, Tr("画像が壊れています（") + std::string(stbi_failure_reason()) + Tr("）"));
        image.samples.assign(data.get(), data.get() + count);
    }
    return image;
}

}  // namespace tevra::imageio
