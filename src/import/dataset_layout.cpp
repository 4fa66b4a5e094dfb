#include "import/dataset_layout.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "basics/translation.h"
#include "import/import_error.h"
#include "import/light_sources.h"
#include "io/formats/file_error.h"
#include "io/formats/whole_file.h"

namespace tevra::import {

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

// Whether an optional file of the layout is there. One that is there but no regular file (a
// folder, a FIFO, a link to a device or to nothing) is refused by name: taken as absent, the
// set would silently lose its mask or truth.
bool Present(const fs::path& path) {
    std::error_code error;
    if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return false;
    if (!Exists(path))
        throw FileError(path.string(),
                        Tr("通常のファイルではありません（フォルダー、FIFO、デバイスやその先のない"
                           "リンク）"));
    return true;
}

// The entry of folder whose name is `name` in any case ("normal_gt.mat" for "Normal_gt.mat");
// the exact name first. Empty when there is none.
fs::path AnyCase(const fs::path& folder, const std::string& name) {
    if (Present(folder / name)) return folder / name;
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::error_code error;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (lower(it->path().filename().string()) == lower(name)) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    for (const fs::path& path : found)
        if (Present(path)) return path;
    return {};
}

// The non-empty lines of a text file, blanks at both ends removed.
std::vector<std::string> Lines(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path.string());
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n') {
            line += static_cast<char>(bytes[i]);
            continue;
        }
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos)
            lines.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
        line.clear();
    }
    return lines;
}

void CheckCount(const fs::path& a, std::size_t countA, const fs::path& b, std::size_t countB,
                const char* what) {
    if (countA != countB)
        throw ImportError(Tr("「") + a.string() + Tr("」の画像 ") + std::to_string(countA) +
                          Tr(" 枚と「") + b.string() + Tr("」の") + what + " " +
                          std::to_string(countB) + Tr(" 個の数が合いません"));
}

void CheckImages(const DatasetLayout& set, const fs::path& list) {
    for (const std::string& image : set.images)
        if (!Exists(image))
            throw FileError(image,
                            Tr("「") + list.string() + Tr("」に書かれた画像が見つかりません"));
}

DatasetLayout ReadDiligent(const fs::path& folder) {
    DatasetLayout set;
    set.kind = "DiLiGenT";
    const fs::path names = folder / "filenames.txt";
    const fs::path directions = folder / "light_directions.txt";
    for (const std::string& name : Lines(names)) set.images.push_back((folder / name).string());
    set.lights = ReadLightList(directions.string());
    set.readFiles = {names.string(), directions.string()};
    CheckCount(names, set.images.size(), directions, set.lights.size(), Tr("光源方向"));
    const fs::path intensities = folder / "light_intensities.txt";
    if (Present(intensities)) {
        set.readFiles.push_back(intensities.string());
        set.intensities = ReadIntensityTable(intensities.string()).values;
        CheckCount(names, set.images.size(), intensities, set.intensities.size(), Tr("光源の強さ"));
    }
    if (Present(folder / "mask.png")) set.mask = (folder / "mask.png").string();
    set.groundTruthVariable = "Normal_gt";
    for (const char* truth : {"Normal_gt.mat", "Normal_gt.npy"})
        if (set.groundTruth.empty()) set.groundTruth = AnyCase(folder, truth).string();
    if (set.groundTruth.empty())
        set.missingTruth =
            Tr("「") + folder.string() + Tr("」に Normal_gt.mat も Normal_gt.npy もありません");
    CheckImages(set, names);
    return set;
}

std::vector<std::string> ListedImages(const fs::path& list) {
    const fs::path root = (list.parent_path().empty() ? fs::path(".") : list.parent_path()) / "..";
    std::vector<std::string> images;
    const std::vector<std::string> lines = Lines(list);
    std::size_t count = 0;
    try {
        std::size_t used = 0;
        count = lines.empty() ? 0 : std::stoul(lines[0], &used);
        if (lines.empty() || used != lines[0].size()) throw std::invalid_argument("count");
    } catch (const std::exception&) {
        throw ImportError(Tr("「") + list.string() +
                          Tr("」の 1 行目は画像の数でなければなりません"));
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const fs::path path = (root / lines[i]).lexically_normal();
        // Some lists name the mask after the images; it is not one of them.
        if (i > count && path.filename().string().find(".mask.") != std::string::npos) continue;
        images.push_back(path.string());
    }
    if (images.size() != count)
        throw ImportError(Tr("「") + list.string() + Tr("」の 1 行目は ") + std::to_string(count) +
                          Tr(" 枚ですが、画像の行は ") + std::to_string(images.size()) +
                          Tr(" 行です"));
    return images;
}

DatasetLayout ReadList(const fs::path& list) {
    DatasetLayout set;
    set.kind = "list";
    const fs::path folder = list.parent_path();
    const std::string object = list.stem().string();
    set.images = ListedImages(list);
    const fs::path lights = folder / "lights.txt";
    if (!Exists(lights))
        throw FileError(lights.string(),
                        Tr("「") + list.string() + Tr("」の光源ファイルが見つかりません"));
    set.lights = ReadLightList(lights.string());
    set.readFiles = {list.string(), lights.string()};
    CheckCount(list, set.images.size(), lights, set.lights.size(), Tr("光源方向"));
    for (const char* extension : {".mask.tga", ".mask.png"}) {
        const fs::path mask = folder / object / (object + extension);
        if (set.mask.empty() && Present(mask)) set.mask = mask.string();
    }
    CheckImages(set, list);
    return set;
}

}  // namespace

DatasetLayout ReadDatasetLayout(const std::string& path) {
    std::error_code ignored;
    const fs::path p(path);
    if (fs::is_directory(p, ignored)) {
        if (Exists(p / "filenames.txt") && Exists(p / "light_directions.txt"))
            return ReadDiligent(p);
        throw ImportError(Tr("「") + path +
                          Tr("」はデータセットの形式ではありません（filenames.txt と "
                             "light_directions.txt のあるフォルダー、または画像の一覧ファイルを"
                             "指定してください）"));
    }
    if (!Exists(p)) throw FileError(path, Tr("データセットが見つかりません"));
    return ReadList(p);
}

std::vector<std::string> ReadImageList(const std::string& path) { return ListedImages(path); }

}  // namespace tevra::import
