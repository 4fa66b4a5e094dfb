#include "io/codecs/stb_codec.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <memory>

#include "basics/translation.h"
#include "io/codecs/size_limit.h"
#include "io/formats/file_error.h"

// Debian's stb library (libstb), so that its security fixes reach the program. It knows every
// stb format; the readers hand it only what IsPnm and IsTga recognise.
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

// The three numbers of a PNM header, walked as stb_image walks them (white space, comments
// from '#' to the end of the line, then digits). stb reads each into an int with no check, so
// a run of ten or more digits would overflow it (undefined behaviour): numbersFit says whether
// every number has at most nine. dataStart is where a binary PNM's samples begin, after the
// one white-space byte that ends the last number; 0 when the header itself is cut.
struct PnmHeaderWalk {
    bool numbersFit = true;
    std::size_t dataStart = 0;
};

PnmHeaderWalk WalkPnmHeader(const std::vector<std::uint8_t>& bytes) {
    const auto space = [](std::uint8_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    PnmHeaderWalk walk;
    std::size_t at = 2;
    for (int number = 0; number < 3; ++number) {
        for (;;) {
            while (at < bytes.size() && space(bytes[at])) ++at;
            if (at >= bytes.size() || bytes[at] != '#') break;
            while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
        }
        int digits = 0;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') ++digits, ++at;
        if (digits > 9) walk.numbersFit = false;
    }
    walk.dataStart = at < bytes.size() ? at + 1 : 0;
    return walk;
}

std::uint32_t Little16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}

// Whether a TGA's pixels end before width × height of them: uncompressed rows are counted,
// run-length packets walked (stb would read zeros, or earlier heap bytes, past the end).
bool TgaDataEndsEarly(const std::vector<std::uint8_t>& bytes, std::uint64_t pixels) {
    if (bytes.size() < 18) return true;
    const std::uint64_t pixelBytes = (bytes[16] + 7u) / 8u;
    if (pixelBytes == 0) return true;
    std::uint64_t at = 18u + bytes[0];
    if (bytes[1] == 1) at += Little16(bytes, 5) * ((bytes[7] + 7u) / 8u);
    const std::uint64_t size = bytes.size();
    if (bytes[2] < 8) return at > size || (size - at) / pixelBytes < pixels;
    std::uint64_t done = 0;
    while (done < pixels) {
        if (at >= size) return true;
        const std::uint8_t packet = bytes[at++];
        const std::uint64_t count = (packet & 0x7fu) + 1u;
        const std::uint64_t stored = (packet & 0x80u) != 0 ? pixelBytes : count * pixelBytes;
        if (size - at < stored) return true;
        at += stored;
        done += count;
    }
    return false;
}

// The reason stb gave, or the given one where it gave none (it sets none for some refusals).
std::string Reason(Message fallback) {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? std::string(reason) : std::string(Tr(fallback));
}

}  // namespace

namespace {

// The header test of stb's TGA reader. stb tries TGA last, after every format with a signature;
// a header that passes this one has none of theirs (its second byte is 0 or 1), so stb reads
// it as the TGA it is.
bool TgaHeaderPlausible(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 18) return false;
    const std::uint8_t colourMap = bytes[1], type = bytes[2], depth = bytes[16];
    const auto oneOf = [](std::uint8_t v, std::initializer_list<std::uint8_t> set) {
        return std::find(set.begin(), set.end(), v) != set.end();
    };
    if (colourMap > 1) return false;
    if (colourMap == 1 ? !oneOf(type, {1, 9}) || !oneOf(bytes[7], {8, 15, 16, 24, 32})
                       : !oneOf(type, {2, 3, 10, 11}))
        return false;
    if (Little16(bytes, 12) < 1 || Little16(bytes, 14) < 1) return false;
    if (colourMap == 1 && !oneOf(depth, {8, 16})) return false;
    return oneOf(depth, {8, 15, 16, 24, 32});
}

}  // namespace

bool IsTga(const std::vector<std::uint8_t>& bytes) {
    // A PNM is never a TGA, and stb would read its header too.
    if (IsPnm(bytes) || !TgaHeaderPlausible(bytes)) return false;
    int w = 0, h = 0, n = 0;
    return !bytes.empty() && stbi_info_from_memory(bytes.data(), Length(bytes), &w, &h, &n) == 1;
}

Image DecodeStb(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly) {
    Image image;
    const bool pnm = IsPnm(bytes);
    const PnmHeaderWalk header = pnm ? WalkPnmHeader(bytes) : PnmHeaderWalk{};
    if (!header.numbersFit)
        throw FileError(path, Tr("画像が壊れています（PNM の見出しの数が大きすぎます）"));
    int w = 0, h = 0, n = 0;
    if (stbi_info_from_memory(bytes.data(), Length(bytes), &w, &h, &n) != 1)
        throw FileError(
            path, Tr("画像が壊れています（") + Reason(TEVRA_TEXT("見出しが読めません")) + Tr("）"));
    if (w <= 0 || h <= 0) throw FileError(path, Tr("画像が壊れています（幅か高さが 0 です）"));
    const bool wide = stbi_is_16_bit_from_memory(bytes.data(), Length(bytes)) == 1;
    // A picture whose data ends early is refused by name: stb fills the rest from nowhere.
    const std::uint64_t pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    const std::size_t start = header.dataStart;
    if (pnm ? start == 0 ||
                  (bytes.size() - start) / (static_cast<std::uint64_t>(n) * (wide ? 2 : 1)) < pixels
            : TgaDataEndsEarly(bytes, pixels))
        throw FileError(path, Tr("画像のデータが途中で切れています（ファイルが短すぎます）"));
    image.width = w;
    image.height = h;
    if (headerOnly) return image;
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
                path, Tr("画像が壊れています（") + Reason(TEVRA_TEXT("読めません")) + Tr("）"));
        image.samples.assign(data.get(), data.get() + count);
    } else {
        std::unique_ptr<stbi_uc, StbFree> data(
            stbi_load_from_memory(bytes.data(), Length(bytes), &w, &h, &n, 0));
        if (!data)
            throw FileError(
                path, Tr("画像が壊れています（") + Reason(TEVRA_TEXT("読めません")) + Tr("）"));
        image.samples.assign(data.get(), data.get() + count);
    }
    return image;
}

}  // namespace tevra::imageio
