#include "import/mat_structure.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "basics/translation.h"
#include "io/formats/file_error.h"

namespace tevra::import {

namespace {

constexpr std::uint32_t kMiMatrix = 14;
constexpr std::uint32_t kMiCompressed = 15;
constexpr std::size_t kHeaderBytes = 128;

[[noreturn]] void Cut(const std::string& path) {
    throw FileError(path,
                    Tr("MATLAB のファイルが途中で切れています（要素がファイルに収まりません）"));
}

// The byte order of a v5 file, or false when the file is not one.
bool V5Order(const std::vector<std::uint8_t>& bytes, bool& swapped) {
    if (bytes.size() < kHeaderBytes) return false;
    if (bytes[126] == 'I' && bytes[127] == 'M')
        swapped = false;
    else if (bytes[126] == 'M' && bytes[127] == 'I')
        swapped = true;
    else
        return false;
    const unsigned version = swapped ? bytes[124] << 8 | bytes[125] : bytes[125] << 8 | bytes[124];
    return version == 0x0100;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    bool swapped;

    std::uint32_t U32(std::size_t at) const {
        std::uint32_t v = 0;
        std::memcpy(&v, data + at, 4);
        return swapped ? __builtin_bswap32(v) : v;
    }
};

// One element: its type, its byte count, where its data starts and where the next one does.
struct Element {
    std::uint32_t type = 0;
    std::uint64_t bytes = 0;
    std::size_t data = 0;
    std::uint64_t next = 0;
};

// The element at `at`, or false when its tag does not fit before `end`.
bool ElementAt(const Reader& r, std::size_t at, std::size_t end, Element& e) {
    if (end - at < 8) return false;
    const std::uint32_t first = r.U32(at);
    if ((first >> 16) != 0) {  // the small format: up to four bytes inside the tag
        e = {first & 0xFFFFu, first >> 16, at + 4, at + 8u};
        return true;
    }
    e.type = first;
    e.bytes = r.U32(at + 4);
    e.data = at + 8;
    e.next = e.data + e.bytes + (e.type == kMiCompressed ? 0 : (8 - e.bytes % 8) % 8);
    return true;
}

std::uint64_t StoredSize(std::uint32_t type) {
    switch (type) {
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        case 5:
        case 6:
        case 7:
            return 4;
        case 9:
        case 12:
        case 13:
            return 8;
        default:
            return 0;
    }
}

// For a numeric array named variable held in [at, end): whether its real part stores fewer than
// values values or lies beyond end. Arrays of another name or class are not looked at.
bool ArrayDataShort(const Reader& r, std::size_t at, std::size_t end, const std::string& variable,
                    std::uint64_t values) {
    Element flags, dims, name, real;
    if (!ElementAt(r, at, end, flags) || flags.data + 4 > end) return true;
    const std::uint32_t arrayClass = r.U32(flags.data) & 0xFFu;
    if (arrayClass < 6 || arrayClass > 15) return false;
    if (flags.next > end || !ElementAt(r, flags.next, end, dims) || dims.next > end) return true;
    if (!ElementAt(r, dims.next, end, name) || name.data + name.bytes > end) return true;
    if (std::string(reinterpret_cast<const char*>(r.data + name.data), name.bytes) != variable)
        return false;
    if (name.next > end || !ElementAt(r, name.next, end, real)) return true;
    const std::uint64_t size = StoredSize(real.type);
    if (size == 0 || real.bytes / size < values) return true;
    return real.data + values * size > end;
}

// Inflates a compressed element until `wanted` bytes are out, its stream ends or breaks off: a
// stream that breaks off leaves the array short, which the caller sees.
std::vector<std::uint8_t> Inflate(const std::uint8_t* in, std::uint64_t length,
                                  std::size_t wanted) {
    std::vector<std::uint8_t> out(wanted);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(length > UINT_MAX ? UINT_MAX : length);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(wanted > UINT_MAX ? UINT_MAX : wanted);
    while (stream.avail_out > 0 && inflate(&stream, Z_NO_FLUSH) == Z_OK) {
    }
    out.resize(static_cast<std::size_t>(stream.total_out));
    inflateEnd(&stream);
    return out;
}

}  // namespace

void CheckMatElements(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    bool swapped = false;
    if (!V5Order(bytes, swapped)) return;
    const Reader r{bytes.data(), bytes.size(), swapped};
    std::uint64_t at = kHeaderBytes;
    while (at < bytes.size()) {
        Element e;
        if (!ElementAt(r, at, bytes.size(), e) || e.data + e.bytes > bytes.size()) Cut(path);
        at = e.next;
    }
}

void CheckMatArrayData(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       const std::string& variable, std::uint64_t values) {
    bool swapped = false;
    if (!V5Order(bytes, swapped)) return;
    const Reader file{bytes.data(), bytes.size(), swapped};
    // The array's own tag and four sub-element tags, a name and up to eight bytes a value.
    const std::size_t wanted = static_cast<std::size_t>(8 * 6 + 64 + variable.size() + values * 8);
    for (std::uint64_t at = kHeaderBytes; at < bytes.size();) {
        Element e;
        if (!ElementAt(file, at, bytes.size(), e)) Cut(path);
        bool shortData = false;
        if (e.type == kMiMatrix) {
            shortData = ArrayDataShort(file, e.data, e.data + e.bytes, variable, values);
        } else if (e.type == kMiCompressed) {
            const std::vector<std::uint8_t> inflated =
                Inflate(bytes.data() + e.data, e.bytes, wanted);
            const Reader inner{inflated.data(), inflated.size(), swapped};
            Element matrix;
            if (ElementAt(inner, 0, inflated.size(), matrix) && matrix.type == kMiMatrix)
                shortData = ArrayDataShort(
                    inner, matrix.data,
                    std::min<std::uint64_t>(inflated.size(), matrix.data + matrix.bytes), variable,
                    values);
        }
        if (shortData)
            throw FileError(path, Tr("MATLAB のファイルの配列「") + variable +
                                      Tr("」のデータが大きさより短くなっています（壊れています）"));
        at = e.next;
    }
}

}  // namespace tevra::import
