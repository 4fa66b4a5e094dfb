/*
 * Takes picture sizes from image file names, without opening the files, to settle one size for a
 * whole selection. A second check compares the length of each file on disk with what that size
 * needs. Both go through SizeOfImageName and pass over names that carry no positive size, such as
 * those of light files.
 */
#include "batch/picture_size.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "basics/translation.h"
#include "commands/selection.h"
#include "io/formats/file_error.h"
#include "io/formats/whole_file.h"

namespace tevra::batch {

namespace {

constexpr const char* kImageSuffix = ".uchar.img.tev";

// Whether a number of a name reads as an int: a longer one would be taken as INT_MAX.
bool NameNumberFits(const std::string& text) {
    // strtol sets errno only on failure, so an old ERANGE must be cleared first. The comparison
    // with INT_MAX is needed where long is wider than int: 3000000000 converts there without an
    // error.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return errno != ERANGE && value <= INT_MAX && value >= INT_MIN;
}

// W and H of an image name, or false when the name is not an image's or they are not positive.
// tooLarge: W or H has more digits than any picture (the name is refused, not read as INT_MAX).
bool SizeOfImageName(const std::string& path, PictureSize& size, bool& tooLarge) {
    const std::string suffix = kImageSuffix;
    if (path.size() < suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // For "a.640.480.uchar.img.tev" this leaves "a.640.480": the last dot is at 5 and the one
    // before at 1, giving width "640" and height "480".
    const std::string t = path.substr(0, path.size() - suffix.size());
    const std::size_t heightDot = t.rfind('.');
    if (heightDot == std::string::npos) return false;
    // With the dot at 0, heightDot - 1 would wrap to npos and the search would find the same dot
    // again.
    const std::size_t widthDot = heightDot == 0 ? std::string::npos : t.rfind('.', heightDot - 1);
    if (widthDot == std::string::npos) return false;
    const std::string height = t.substr(heightDot + 1);
    const std::string width = t.substr(widthDot + 1, heightDot - widthDot - 1);
    // Written only here, so a name rejected earlier leaves the caller's value; callers must start
    // it at false.
    tooLarge = !NameNumberFits(width) || !NameNumberFits(height);
    size.height = ReadNameNumber(height);
    size.width = ReadNameNumber(width);
    return !tooLarge && size.width > 0 && size.height > 0;
}

}  // namespace

// The size is the first one named, or fallback when no path is an image. When error is set the
// size must not be relied on, so callers test error first.
SizeChoice ChooseSelectionSize(const std::vector<std::string>& paths, PictureSize fallback) {
    struct Group {
        PictureSize size;
        std::vector<std::string> files;
    };
    std::vector<Group> groups;  // in order of first appearance
    for (const std::string& path : paths) {
        PictureSize size;
        bool tooLarge = false;
        if (!SizeOfImageName(path, size, tooLarge)) {
            // One unreadable size refuses the whole selection at once, even when the other names
            // agree.
            if (tooLarge) {
                SizeChoice refused;
                refused.error =
                    Tr("画像ファイル「") + path + Tr("」の名前の幅か高さが大きすぎて読めません");
                return refused;
            }
            continue;
        }
        Group* group = nullptr;
        for (Group& g : groups)
            if (g.size.width == size.width && g.size.height == size.height) group = &g;
        // The pointer is used before the next emplace_back, which may move the groups.
        if (group == nullptr) group = &groups.emplace_back(Group{size, {}});
        group->files.push_back(path);
    }

    SizeChoice choice;
    choice.size = groups.empty() ? fallback : groups.front().size;
    if (groups.size() < 2) return choice;
    choice.error =
        Tr("画像ファイルの大きさがそろっていません。1 組の画像はどれも同じ大きさでなければ"
           "なりません:");
    // Every file is listed under its size: two files of 640×480 and one of 800×600 give two
    // headings, with counts 2 and 1, so the odd one stands out.
    for (const Group& g : groups) {
        choice.error += "\n" + std::to_string(g.size.width) + "×" + std::to_string(g.size.height) +
                        Tr("（") + std::to_string(g.files.size()) + Tr(" 個）:");
        for (const std::string& file : g.files) choice.error += "\n  " + file;
    }
    return choice;
}

std::string ShortImageFile(const std::vector<std::string>& paths, PictureSize size) {
    // Three bytes a pixel, multiplied in the wide type so that large sizes do not overflow int:
    // 640 × 480 needs 921,600 bytes.
    const std::uintmax_t need =
        static_cast<std::uintmax_t>(size.width) * static_cast<std::uintmax_t>(size.height) * 3;
    for (const std::string& path : paths) {
        PictureSize named;
        bool tooLarge = false;
        if (!SizeOfImageName(path, named, tooLarge) || named.width != size.width ||
            named.height != size.height)
            continue;
        struct stat info {};
        // A missing path or one that is no regular file has no length to compare and is passed
        // over.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const auto length = static_cast<std::uintmax_t>(info.st_size);
        // A longer file passes. The FileError is built only for its text and never thrown; the
        // returned string copies that text before the temporary is destroyed.
        if (length < need)
            return FileError(path, Tr("画像ファイルが短すぎます（") + GroupThousands(need) +
                                       Tr(" バイトが必要ですが、") + GroupThousands(length) +
                                       Tr(" バイトしかありません）"))
                .what();
    }
    return {};
}

}  // namespace tevra::batch
