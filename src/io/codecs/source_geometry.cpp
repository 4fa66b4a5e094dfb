/*
 * Writes where a photograph's crop landed in a frame as a short keyed text file, and reads it back
 * with checks. FormatSourceGeometry makes the text; ReadSourceGeometry collects its lines by key,
 * so their order is free, then refuses rectangles that do not fit their pictures.
 * FindSourceGeometry looks for the file under the name PlacementFileName gives and reads it only
 * when it is there.
 */
#include "io/codecs/source_geometry.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "basics/translation.h"
#include "io/formats/file_error.h"
#include "io/formats/whole_file.h"

namespace tevra::imageio {

std::string PlacementFileName(const std::string& prefix) { return prefix + ".placement.txt"; }

std::string FormatSourceGeometry(const SourceGeometry& g) {
    // 17 significant digits carry a double exactly. The line is informative: the reader never asks
    // for "scale", since ScaleX and ScaleY derive it from crop and size.
    char scale[64];
    std::snprintf(scale, sizeof scale, "%.17g", g.ScaleX());
    std::ostringstream text;
    text << "# tevra-import placement: photograph pixel (x, y) of the crop lands at frame pixel\n"
         << "# (offset + (x, y) - crop origin) / scale; frame pixels outside size are padding\n"
         << "source " << g.sourceWidth << " " << g.sourceHeight << "\n"
         << "frame " << g.frameWidth << " " << g.frameHeight << "\n"
         << "crop " << g.source.x << " " << g.source.y << " " << g.source.width << " "
         << g.source.height << "\n"
         << "offset " << g.target.x << " " << g.target.y << "\n"
         << "size " << g.target.width << " " << g.target.height << "\n"
         << "scale " << scale << "\n";
    return text.str();
}

SourceGeometry ReadSourceGeometry(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::map<std::string, std::vector<long long>> fields;
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#') continue;
        // A repeated key adds to the same list, so the values of its first line win.
        std::vector<long long>& values = fields[key];
        // Stops at the first word that is not a whole number, so "size 10 x" holds one value and
        // fails the count below.
        for (long long v; words >> v;) values.push_back(v);
    }
    const auto get = [&](const char* key, std::size_t count) {
        const auto at = fields.find(key);
        if (at == fields.end() || at->second.size() < count)
            throw FileError(path,
                            std::string(Tr("配置ファイルに「")) + key + Tr("」の行がありません"));
        // Keeps every value inside the range of int, so the casts below lose nothing.
        for (long long v : at->second)
            if (v < -1000000000LL || v > 1000000000LL)
                throw FileError(
                    path, std::string(Tr("配置ファイルの「")) + key + Tr("」の値がおかしいです"));
        return at->second;
    };
    SourceGeometry g;
    const auto source = get("source", 2), frame = get("frame", 2), crop = get("crop", 4),
               offset = get("offset", 2), size = get("size", 2);
    g.sourceWidth = static_cast<int>(source[0]);
    g.sourceHeight = static_cast<int>(source[1]);
    g.frameWidth = static_cast<int>(frame[0]);
    g.frameHeight = static_cast<int>(frame[1]);
    g.source = {static_cast<int>(crop[0]), static_cast<int>(crop[1]), static_cast<int>(crop[2]),
                static_cast<int>(crop[3])};
    g.target = {static_cast<int>(offset[0]), static_cast<int>(offset[1]), static_cast<int>(size[0]),
                static_cast<int>(size[1])};
    const Rect& s = g.source;
    const Rect& t = g.target;
    // FrameToSource indexes by these rectangles with no checks of its own, and the scales divide
    // by the target size. With a source 4000 wide and a crop 3500 wide, x may be at most 500.
    const bool ok = g.sourceWidth > 0 && g.sourceHeight > 0 && g.frameWidth > 0 &&
                    g.frameHeight > 0 && s.width > 0 && s.height > 0 && s.x >= 0 && s.y >= 0 &&
                    s.x <= g.sourceWidth - s.width && s.y <= g.sourceHeight - s.height &&
                    t.width > 0 && t.height > 0 && t.x >= 0 && t.y >= 0 &&
                    t.x <= g.frameWidth - t.width && t.y <= g.frameHeight - t.height;
    if (!ok) throw FileError(path, Tr("配置ファイルの範囲が画像に収まっていません"));
    return g;
}

std::optional<SourceGeometry> FindSourceGeometry(const std::string& folder,
                                                 const std::string& prefix) {
    const std::string path = (std::filesystem::path(folder) / PlacementFileName(prefix)).string();
    // With an error code, a path that cannot be examined counts as no placement instead of
    // throwing. A file that exists but is damaged still throws from ReadSourceGeometry.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
    return ReadSourceGeometry(path);
}

}  // namespace tevra::imageio
