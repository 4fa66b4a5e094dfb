#include "io/formats/image_file.h"

#include <algorithm>
#include <cstring>

#include "basics/translation.h"
#include "io/formats/file_error.h"
#include "io/formats/whole_file.h"

namespace tevra {

namespace {

static_assert(sizeof(PixelTriple) == 3, "an image pixel is three bytes in memory as in the file");

constexpr int kRowBlock = 64;

std::string ShortImage(std::size_t total, std::size_t got) {
    return Tr("画像ファイルが短すぎます（") + GroupThousands(total) + Tr(" バイトが必要ですが、") +
           GroupThousands(got) + Tr(" バイトしかありません）");
}

std::size_t ImageBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

}  // namespace

void StoreImageColumns(const std::uint8_t* fileBytes, int width, int rows, int x0, int x1,
                       PixelMap8& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y0 = 0; y0 < rows; y0 += kRowBlock) {
        const int y1 = std::min(rows, y0 + kRowBlock);
        // Each pixel is moved as four bytes: the fourth lands on the next pixel of the column,
        // which is stored after it. The column's last pixel (and the file's last byte) is moved
        // as three, so nothing is written past a column or read past the bytes.
        const int fourUntil = y1 == rows ? rows - 1 : y1;
        for (int xb = x0; xb < x1; xb += kImageColumnBlock) {
            const int xe = std::min(x1, xb + kImageColumnBlock);
            for (int x = xb; x < xe; ++x) {
                // The column as bytes: the stores run across its pixels.
                auto* out = reinterpret_cast<std::uint8_t*>(image[x]);
                const std::uint8_t* in = fileBytes + static_cast<std::size_t>(x) * 3;
                for (int y = y0; y < fourUntil; ++y)
                    std::memcpy(out + static_cast<std::size_t>(y) * 3, in + rowBytes * y, 4);
                if (fourUntil < y1)
                    std::memcpy(out + static_cast<std::size_t>(fourUntil) * 3,
                                in + rowBytes * fourUntil, 3);
            }
        }
    }
}

std::unique_ptr<std::uint8_t[]> ReadImageBytes(const std::string& path, int width, int height) {
    InputFile file(path);
    const std::size_t total = ImageBytes(width, height);
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(total);
    const std::size_t got = file.Read(bytes.get(), total);
    if (got < total) throw FileError(path, ShortImage(total, got));
    return bytes;
}

void ReadImageInto(const std::string& path, int width, int height, PixelMap8& image) {
    InputFile file(path);
    const std::size_t total = ImageBytes(width, height);
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(total);
    const std::size_t got = file.Read(bytes.get(), total);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const int wholeRows = rowBytes == 0 ? height : static_cast<int>(got / rowBytes);
    StoreImageColumns(bytes.get(), width, wholeRows, 0, width, image);
    if (got < total) {
        // The part of the row the file ends in; a pixel cut short keeps the channels read.
        const std::uint8_t* row = bytes.get() + rowBytes * static_cast<std::size_t>(wholeRows);
        for (std::size_t i = 0; i < got - rowBytes * static_cast<std::size_t>(wholeRows); ++i)
            image[static_cast<int>(i / 3)][wholeRows][static_cast<int>(i % 3)] = row[i];
        throw FileError(path, ShortImage(total, got));
    }
}

}  // namespace tevra
