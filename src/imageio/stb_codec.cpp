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

bool IsTga(const std::vector<std::uint8_t>& bytes) {
    int w = 0, h = 0, n = 0;
    return !bytes.empty() && stbi_info_from_memory(bytes.data(), Length(bytes), &w, &h, &n) == 1;
}

Image DecodeStb(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly) {
    Image image;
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
