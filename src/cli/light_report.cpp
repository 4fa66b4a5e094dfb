#include "cli/light_report.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>

#include "estimation/median_triple.h"
#include "refinement/triple_list.h"
#include "workspace/tevra_view.h"
#include "workspace/translation.h"

namespace tevra::batch {

namespace {

// Enough for three lines of numbers, however they are written.
constexpr std::size_t kLightPeek = 4096;

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The start of a file, or nothing when it cannot be read.
bool Peek(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    text.resize(kLightPeek);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(done);
    return true;
}

// How many numbers a line holds, as the C library reads them one after the other; commas and
// semicolons between them count as separators, as in "x, y, z".
int NumbersOnLine(const std::string& line) {
    int count = 0;
    const char* at = line.c_str();
    for (;;) {
        char* end = nullptr;
        strtod_l(at, &end, CLocale());
        if (end == at) return count;
        ++count;
        at = end;
        while (*at == ' ' || *at == '\t' || *at == ',' || *at == ';') ++at;
    }
}

}  // namespace

std::vector<std::string> LightPathsBySlot(const Selection& selection) {
    std::vector<std::string> paths(static_cast<std::size_t>(selection.pairCount));
    for (const SelectionEntry& entry : selection.entries) {
        if (entry.kind != FILE_LIGHT) continue;
        const int slot = selection.slotOfIndex[static_cast<std::size_t>(entry.index)];
        if (slot >= 0) paths[static_cast<std::size_t>(slot)] = entry.path;
    }
    return paths;
}

std::vector<std::string> LightFileWarnings(const std::vector<std::string>& paths) {
    std::vector<std::string> warnings;
    for (const std::string& path : paths) {
        std::string text;
        if (!Peek(path, text)) continue;
        int lines = 0;
        int crowdedLine = 0;
        std::size_t start = 0;
        while (lines < 3 && start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++lines;
            if (crowdedLine == 0 && NumbersOnLine(text.substr(start, end - start)) > 1)
                crowdedLine = lines;
            start = end + 1;
        }
        if (crowdedLine > 0)
            warnings.push_back(Tr("光源ファイル「") + path + Tr("」の ") +
                               std::to_string(crowdedLine) +
                               Tr(" 行目に数が 2 つ以上あります。各行の最初の数だけが読まれます"
                                  "（x、y、z は 1 行に 1 つずつ書きます）"));
        else if (lines < 3)
            warnings.push_back(Tr("光源ファイル「") + path + Tr("」は ") + std::to_string(lines) +
                               Tr(" 行しかありません。無い行の値は 0 と読まれます"));
    }
    return warnings;
}

std::vector<std::string> ComputeFailureTriple(const CTevraView& view,
                                              const std::vector<std::string>& lightPaths) {
    const int n = view.m_pairCount;
    if (n < 3 || n > kMaxMeasurements || static_cast<int>(lightPaths.size()) < n) return {};
    TripleInverseTable table;
    table.Build(view.m_lights.data(), n, view.m_epsilon);
    MedianTripleSetup setup;
    setup.n = n;
    setup.first = MedianTripleFirst(n);
    setup.epsilon = view.m_epsilon;
    setup.lights = view.m_lights.data();
    setup.inverses = &table;
    PixelTriple samples[kMaxMeasurements];
    for (int y = 0; y < view.m_height; ++y)
        for (int x = 0; x < view.m_width; ++x) {
            for (int i = 0; i < n; ++i)
                samples[i] = view.m_images[static_cast<std::size_t>(i)][x][y];
            int chosen[3];
            if (SelectMedianTriple(samples, setup, chosen) != PixelOutcome::Done) continue;
            if (table.Find(chosen[0], chosen[1], chosen[2]) != nullptr) continue;
            return {lightPaths[static_cast<std::size_t>(chosen[0])],
                    lightPaths[static_cast<std::size_t>(chosen[1])],
                    lightPaths[static_cast<std::size_t>(chosen[2])]};
        }
    return {};
}

std::vector<std::string> IterateFailureTriple(const CTevraView& view,
                                              const std::vector<std::string>& lightPaths) {
    const int n = view.m_pairCount;
    if (static_cast<int>(lightPaths.size()) < n) return {};
    for (const auto& [i, j, k] : BuildTripleList(n)) {
        LightInverse inverse;
        if (InvertLightTriple(view.m_lights[static_cast<std::size_t>(i)],
                              view.m_lights[static_cast<std::size_t>(j)],
                              view.m_lights[static_cast<std::size_t>(k)], view.m_epsilon, inverse))
            continue;
        return {lightPaths[static_cast<std::size_t>(i)], lightPaths[static_cast<std::size_t>(j)],
                lightPaths[static_cast<std::size_t>(k)]};
    }
    return {};
}

std::string DescribeBadTriple(const std::string& message, const std::vector<std::string>& files) {
    if (files.empty()) return message;
    std::string text = message + Tr("。組になった 3 つの光源ファイル:");
    for (const std::string& file : files) text += "\n  " + file;
    return text;
}

}  // namespace tevra::batch
