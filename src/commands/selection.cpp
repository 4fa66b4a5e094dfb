/*
 * Turns chosen paths into typed entries, counts and pair slots. ClassifySelection runs ParseName
 * on each path, which peels components off the right end of the name, fills the entry and raises
 * the counts in the shared Selection. The entry then takes the next position, or the last one
 * again when the list is full. After the loop the counts decide acceptance, and an accepted
 * selection alone goes on to get slots, a pair count and the prefix from CommonBaseName.
 */
#include "commands/selection.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "basics/translation.h"

namespace tevra {

// strtol stops at the first character that is no digit, so "12ab" gives 12. A component without a
// leading number gives 0 and is not reported as an error.
int ReadNameNumber(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string TooManyFilesMessage(std::size_t chosen, int maxPairs) {
    return Tr("ファイルが ") + std::to_string(chosen) + Tr(" 個選ばれました。一度に選べるのは ") +
           std::to_string(2 * maxPairs) + Tr(" 個までです");
}

namespace {

// The number after the last "." of text, or of the whole text when it has no dot.
int NumberAfterLastDot(const std::string& text, std::size_t dot) {
    return ReadNameNumber(dot == std::string::npos ? text : text.substr(dot + 1));
}

bool SuffixIs(const std::string& text, std::size_t dot, const char* suffix) {
    return text.compare(dot, std::string::npos, suffix) == 0;
}

// Outcome of taking one name apart.
enum class Parse { Dropped, NoIndex, Indexed };

// Works on a shrinking copy of the path. With width 640 and height 480,
// "a.3.640.480.uchar.img.tev" loses three suffixes, then 480 and 640 are matched and 3 remains as
// the index. If the height differs, the cut comes one component earlier and 640 is read as the
// index, out of range for any maxPairs up to 640. If just the width differs, the index is still 3
// but the kind stays FILE_NONE.
Parse ParseName(const std::string& path, int width, int height, Selection& s,
                SelectionEntry& entry) {
    std::string t = path;
    std::size_t d = t.rfind('.');
    if (d == std::string::npos) return Parse::Dropped;
    if (!SuffixIs(t, d, ".tev")) return Parse::NoIndex;
    t.resize(d);

    d = t.rfind('.');
    if (d == std::string::npos) return Parse::Dropped;
    if (SuffixIs(t, d, ".light")) {
        entry.kind = FILE_LIGHT;
        ++s.lightCount;
    } else if (SuffixIs(t, d, ".img")) {
        t.resize(d);
        d = t.rfind('.');
        if (d == std::string::npos) return Parse::Dropped;
        if (SuffixIs(t, d, ".uchar")) {
            t.resize(d);
            d = t.rfind('.');
            if (NumberAfterLastDot(t, d) == height) {
                t.resize(d == std::string::npos ? 0 : d);
                d = t.rfind('.');
                if (NumberAfterLastDot(t, d) == width) {
                    entry.kind = FILE_IMAGE;
                    ++s.imageCount;
                }
            }
        }
    }

    // The index is the component just before the last one examined.
    t.resize(d == std::string::npos ? 0 : d);
    d = t.rfind('.');
    entry.index = t.empty() ? 0 : NumberAfterLastDot(t, d);
    return Parse::Indexed;
}

}  // namespace

std::string CommonBaseName(const std::vector<SelectionEntry>& entries) {
    std::string base;
    bool first = true;
    for (const SelectionEntry& entry : entries) {
        const std::size_t slash = entry.path.rfind('/');
        const std::string name =
            slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
        if (name.empty()) continue;
        // A flag, not base.empty(), marks the first name: once two names share nothing, the base
        // must stay empty and not restart from the next name.
        if (first) {
            base = name;
            first = false;
            continue;
        }
        std::size_t common = 0;
        while (common < base.size() && common < name.size() && base[common] == name[common])
            ++common;
        base.resize(common);
    }
    if (!base.empty() && base.back() == '.') base.pop_back();
    return base;
}

Selection ClassifySelection(const std::vector<std::string>& paths, int width, int height,
                            int minPairs, int maxPairs) {
    Selection s;
    const int lastPosition = 2 * maxPairs - 1;
    int entryCount = 0;
    for (const std::string& path : paths) {
        // With maxPairs 2 the positions run from 0 to 3. A fifth entry gets 3 again and replaces
        // the fourth, whose path goes to lostPaths while its share in the counts remains.
        const int f = entryCount < lastPosition ? entryCount : lastPosition;
        SelectionEntry entry;
        entry.path = path;
        const Parse parse = ParseName(path, width, height, s, entry);
        if (parse == Parse::Dropped) continue;
        if (parse == Parse::Indexed && (entry.index < 0 || entry.index >= maxPairs)) {
            // No later increment can bring the counts back into range.
            s.imageCount = maxPairs + 9999;
            s.lightCount = maxPairs + 9999;
        }
        if (f < static_cast<int>(s.entries.size())) {
            s.lostPaths.push_back(s.entries[static_cast<std::size_t>(f)].path);
            s.entries[static_cast<std::size_t>(f)] = entry;
        } else
            s.entries.push_back(entry);
        ++entryCount;
    }

    s.accepted = s.imageCount >= minPairs && s.imageCount <= maxPairs && s.lightCount >= minPairs &&
                 s.lightCount <= maxPairs && s.imageCount == s.lightCount;
    if (!s.accepted) return s;

    std::vector<char> hasImage(static_cast<std::size_t>(maxPairs), 0);
    std::vector<char> hasLight(static_cast<std::size_t>(maxPairs), 0);
    // Acceptance keeps these subscripts in range: an index outside 0 to maxPairs - 1 would have
    // pushed the counts past the limit, and an entry still at index -1 has no kind.
    for (const SelectionEntry& entry : s.entries) {
        if (entry.kind == FILE_IMAGE) hasImage[static_cast<std::size_t>(entry.index)] = 1;
        if (entry.kind == FILE_LIGHT) hasLight[static_cast<std::size_t>(entry.index)] = 1;
    }
    // Slots follow index order without gaps: if 0 and 2 of three indices are complete, the result
    // is 0, -1, 1. Two images of one index count twice but set one flag, so pairCount can be below
    // imageCount.
    s.slotOfIndex.assign(static_cast<std::size_t>(maxPairs), -1);
    for (int i = 0; i < maxPairs; ++i)
        if (hasImage[static_cast<std::size_t>(i)] && hasLight[static_cast<std::size_t>(i)])
            s.slotOfIndex[static_cast<std::size_t>(i)] = s.pairCount++;
    s.baseName = CommonBaseName(s.entries);
    return s;
}

}  // namespace tevra
