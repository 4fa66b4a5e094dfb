#include "cli/picture_size.h"

#include "input/selection.h"
#include "workspace/translation.h"

namespace tevra::batch {

namespace {

constexpr const char* kImageSuffix = ".uchar.img.tev";

// W and H of an image name, or false when the name is not an image's or they are not positive.
bool SizeOfImageName(const std::string& path, PictureSize& size) {
    const std::string suffix = kImageSuffix;
    if (path.size() < suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string t = path.substr(0, path.size() - suffix.size());
    const std::size_t heightDot = t.rfind('.');
    if (heightDot == std::string::npos) return false;
    const std::size_t widthDot = heightDot == 0 ? std::string::npos : t.rfind('.', heightDot - 1);
    if (widthDot == std::string::npos) return false;
    size.height = ReadNameNumber(t.substr(heightDot + 1));
    size.width = ReadNameNumber(t.substr(widthDot + 1, heightDot - widthDot - 1));
    return size.width > 0 && size.height > 0;
}

}  // namespace

SizeChoice ChooseSelectionSize(const std::vector<std::string>& paths, PictureSize fallback) {
    struct Group {
        PictureSize size;
        std::vector<std::string> files;
    };
    std::vector<Group> groups;  // in order of first appearance
    for (const std::string& path : paths) {
        PictureSize size;
        if (!SizeOfImageName(path, size)) continue;
        Group* group = nullptr;
        for (Group& g : groups)
            if (g.size.width == size.width && g.size.height == size.height) group = &g;
        if (group == nullptr) group = &groups.emplace_back(Group{size, {}});
        group->files.push_back(path);
    }

    SizeChoice choice;
    choice.size = groups.empty() ? fallback : groups.front().size;
    if (groups.size() < 2) return choice;
    choice.error =
        Tr("画像ファイルの大きさがそろっていません。1 組の画像はどれも同じ大きさでなければ"
           "なりません:");
    for (const Group& g : groups) {
        choice.error += "\n" + std::to_string(g.size.width) + "×" + std::to_string(g.size.height) +
                        Tr("（") + std::to_string(g.files.size()) + Tr(" 個）:");
        for (const std::string& file : g.files) choice.error += "\n  " + file;
    }
    return choice;
}

}  // namespace tevra::batch
