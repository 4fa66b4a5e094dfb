/*
 * Finds a set of float pictures in a folder by their file names and loads it. FindFloatSet parses
 * the names, insists on one complete set and returns only paths; ReadFloatSet then reads those
 * paths into memory. Each picture needs a light file of the same index, while the mask and the
 * true normals are optional. The encode and decode functions copy raw floats to and from bytes
 * without conversion.
 */
#include "io/formats/float_set.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "basics/translation.h"
#include "io/formats/file_error.h"
#include "io/formats/light_file.h"
#include "io/formats/mask_file.h"
#include "io/formats/normal_file.h"
#include "io/formats/whole_file.h"

namespace tevra {

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A whole decimal number of at most 9 digits; -1 for anything else.
int Number(const std::string& text) {
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
    // Signs are refused, but leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 9) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct PictureName {
    std::string prefix;
    int index = -1;
    int width = 0;
    int height = 0;
};

// PREFIX.INDEX.W.H.float.img.tev, the prefix possibly holding dots of its own.
std::optional<PictureName> ParsePictureName(const std::string& name) {
    if (!EndsWith(name, kFloatPictureSuffix)) return std::nullopt;
    std::string rest = name.substr(0, name.size() - std::strlen(kFloatPictureSuffix));
    int fields[3];
    // Fields are taken from the right, so dots in the prefix do no harm: "a.b.3.640.480" yields
    // 480, 640 and 3 and leaves "a.b".
    for (int k = 2; k >= 0; --k) {
        const std::size_t dot = rest.rfind('.');
        if (dot == std::string::npos) return std::nullopt;
        fields[k] = Number(rest.substr(dot + 1));
        rest.resize(dot);
        if (fields[k] < 0) return std::nullopt;
    }
    // Index 0 is valid, but a zero width or height is not, nor is an empty prefix.
    if (rest.empty() || fields[1] <= 0 || fields[2] <= 0) return std::nullopt;
    return PictureName{rest, fields[0], fields[1], fields[2]};
}

std::string Size(int w, int h) { return std::to_string(w) + "." + std::to_string(h); }

}  // namespace

// The reverse of ParsePictureName; the two must keep the same field order.
std::string FloatPictureName(const std::string& base, int index, int width, int height) {
    return base + "." + std::to_string(index) + "." + Size(width, height) + kFloatPictureSuffix;
}

// Returns nullopt only when no file name parses as a picture; a set that is ambiguous or
// incomplete throws instead.
std::optional<FloatSetFiles> FindFloatSet(const std::string& folder) {
    std::map<std::string, std::map<int, std::string>> byKind;  // "PREFIX W.H" → index → path
    std::error_code error;
    // A folder that cannot be opened sets error and gives an empty range, so the loop is skipped.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) continue;
        const auto parsed = ParsePictureName(entry.path().filename().string());
        if (!parsed) continue;
        byKind[parsed->prefix + " " + Size(parsed->width, parsed->height)][parsed->index] =
            entry.path().string();
    }
    // Tested before the empty check, or an unreadable folder would pass for one without a set.
    if (error) throw FileError(folder, SystemErrorText(error.value()));
    if (byKind.empty()) return std::nullopt;
    // The size is part of the key, so one prefix at 640.480 and at 320.240 counts as two sets.
    if (byKind.size() > 1) {
        std::string names;
        for (const auto& [kind, pictures] : byKind) names += (names.empty() ? "" : ", ") + kind;
        throw FileError(folder, Tr("浮動小数点の画像の組が 2 つ以上あります（") + names +
                                    Tr("）。1 つのフォルダーには 1 組だけ置いてください"));
    }
    const auto& [kind, pictures] = *byKind.begin();
    // Parsing cannot fail here, as only names that parsed were put in the map.
    const auto first = ParsePictureName(fs::path(pictures.begin()->second).filename().string());
    FloatSetFiles files;
    files.width = first->width;
    files.height = first->height;
    files.base = (fs::path(folder) / first->prefix).string();
    const int count = static_cast<int>(pictures.size());
    if (count < kFloatSetMinLights || count > kFloatSetMaxLights)
        throw FileError(folder, Tr("浮動小数点の画像は ") + std::to_string(kFloatSetMinLights) +
                                    Tr(" 枚から ") + std::to_string(kFloatSetMaxLights) +
                                    Tr(" 枚まで使えますが、") + std::to_string(count) +
                                    Tr(" 枚あります"));
    // The map's keys are distinct, so finding 0 to count - 1 proves there are no gaps and no other
    // index. Indexes 0, 1 and 3 give count 3, and the search for 2 throws.
    for (int i = 0; i < count; ++i) {
        const auto found = pictures.find(i);
        const std::string expected = FloatPictureName(files.base, i, files.width, files.height);
        if (found == pictures.end())
            throw FileError(expected,
                            Tr("この組の画像がありません（番号は 0 から続けてください）"));
        const std::string light = files.base + "." + std::to_string(i) + ".light.tev";
        if (!fs::is_regular_file(light, error))
            throw FileError(light, Tr("画像「") + fs::path(expected).filename().string() +
                                       Tr("」の光源ファイルがありません"));
        // Keeps the path seen in the folder, which can differ from expected by leading zeros.
        // Images and lights grow together, so entry i of one belongs to entry i of the other.
        files.images.push_back(found->second);
        files.lights.push_back(light);
    }
    const std::string mask = files.base + ".mask." + Size(files.width, files.height) + ".uchar";
    const std::string truth = files.base + "." + Size(files.width, files.height) + ".gtnormal.tev";
    // A missing mask or truth file is no error; its path just stays empty, which ReadFloatSet
    // takes as absent.
    if (fs::is_regular_file(mask, error)) files.mask = mask;
    if (fs::is_regular_file(truth, error)) files.truth = truth;
    return files;
}

std::vector<std::uint8_t> EncodeFloatPicture(const float* rgb, std::size_t count) {
    static_assert(std::endian::native == std::endian::little, "the files are little-endian");
    std::vector<std::uint8_t> bytes(count * kFloatPictureBytesPerPixel);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(bytes.data(), rgb, bytes.size());
    return bytes;
}

std::vector<float> DecodeFloatPicture(const std::vector<std::uint8_t>& bytes) {
    // The division rounds down, so bytes beyond the last whole float are dropped: 10 bytes give 2
    // values.
    std::vector<float> values(bytes.size() / sizeof(float));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

std::vector<float> ReadFloatPicture(const std::string& path, int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> picture =
        DecodeFloatPicture(ReadExactFile(path, pixels * kFloatPictureBytesPerPixel));
    // Written as !(v >= 0) because comparisons with NaN are false, so NaN is refused along with
    // negatives; isfinite then catches positive infinity.
    for (const float v : picture)
        if (!(v >= 0.0f) || !std::isfinite(v))
            throw FileError(path, Tr("負の値か数でない値があります"));
    return picture;
}

// Expects files.lights to be at least as long as files.images, as FindFloatSet leaves them. An
// exception from any file abandons the whole set.
FloatSet ReadFloatSet(const FloatSetFiles& files) {
    FloatSet set;
    set.width = files.width;
    set.height = files.height;
    set.pictures.reserve(files.images.size());
    for (std::size_t i = 0; i < files.images.size(); ++i) {
        set.pictures.push_back(ReadFloatPicture(files.images[i], files.width, files.height));
        set.lights.push_back(ReadLightValues(files.lights[i]));
    }
    if (!files.mask.empty()) set.mask = ReadMaskBytes(files.mask, files.width, files.height);
    if (!files.truth.empty())
        set.truth = ReadNormalFileRows(files.truth, files.width, files.height);
    return set;
}

}  // namespace tevra
