/*
 * Checks light files before they mislead a run, and names the files behind a degenerate triple
 * after one stopped it. The checks read the start of each file, judge its first three lines one by
 * one and keep the first warning. The failure searches go through the view's lights again with its
 * own epsilon until a triple has no inverse, then turn its three slots into paths. They index the
 * path list by slot, so it must be in the order that LightPathsBySlot gives.
 */
#include "batch/light_report.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "basics/translation.h"
#include "estimation/median_triple.h"
#include "refinement/triple_list.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

namespace {

// Enough for three lines of numbers, however they are written.
constexpr std::size_t kLightPeek = 4096;

// Built once and kept for the life of the process. With it "0.5" reads as one half even where the
// user's locale writes a decimal comma.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The start of a file, or nothing when it cannot be read.
bool Peek(const std::string& path, std::string& text) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    text.resize(kLightPeek);
    std::size_t done = 0;
    // One read may return less than asked, so it repeats until the buffer is full. The end of the
    // file and an error both stop it, keeping the bytes read so far.
    while (done < text.size()) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(done);
    return true;
}

// Beyond this a light's products overflow in the solve (a determinant is a product of three).
constexpr double kLargestLightValue = 1e100;

// '\r' counts as blank so that files with Windows line ends read like others; '\n' never reaches
// this test because the lines are split at it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// How one of the first three lines reads: the numbers it holds, as the C library reads them one
// after the other (commas and semicolons between them count as separators, as in "x, y, z"),
// the first of them, and whether other text follows the last.
struct LineReading {
    int numbers = 0;
    double first = 0.0;
    bool trailing = false;
};

// For example "0.1, 0.2, 0.3" gives three numbers, first 0.1, nothing trailing; "0.5abc" gives one
// number, 0.5, with trailing text; "abc" gives no number.
LineReading ReadLine(const std::string& line) {
    LineReading reading;
    const char* at = line.c_str();
    for (;;) {
        char* end = nullptr;
        const double value = strtod_l(at, &end, CLocale());
        // strtod_l leaves end at the start when nothing converts, which includes the end of the
        // text. Every other pass moves forward, so the loop ends.
        if (end == at) break;
        if (reading.numbers++ == 0) reading.first = value;
        at = end;
        while (IsBlank(*at) || *at == ',' || *at == ';') ++at;
    }
    while (IsBlank(*at)) ++at;
    reading.trailing = reading.numbers > 0 && *at != '\0';
    return reading;
}

// The line as the message shows it: without its line end, and cut where it is long.
std::string Shown(const std::string& line) {
    std::string shown = line;
    while (!shown.empty() && IsBlank(shown.back())) shown.pop_back();
    if (shown.size() > 40) shown = shown.substr(0, 40) + "…";
    return shown;
}

// The warning for one of the first three lines of a light file (number is 1 to 3), or empty.
std::string LineWarning(const std::string& path, int number, const std::string& line) {
    const std::string where = std::to_string(number);
    // This also holds for a line of no characters. It must come before the number test, since
    // ReadLine finds no number in a blank line either and the message would then quote nothing.
    if (std::all_of(line.begin(), line.end(), IsBlank))
        return FillIn(Tr("光源ファイル「%s」の %s 行目が空です。その値は 0 と読まれます"),
                      {path, where});
    const LineReading reading = ReadLine(line);
    if (reading.numbers == 0)
        return FillIn(Tr("光源ファイル「%s」の %s 行目「%s」は数ではありません。その値は 0 と"
                         "読まれます"),
                      {path, where, Shown(line)});
    if (reading.numbers > 1)
        return FillIn(Tr("光源ファイル「%s」の %s 行目に数が 2 つ以上あります。各行の最初の数"
                         "だけが読まれます（x、y、z は 1 行に 1 つずつ書きます）"),
                      {path, where});
    if (reading.trailing)
        return FillIn(Tr("光源ファイル「%s」の %s 行目「%s」は数のあとに数でない文字が続きます。"
                         "初めの数だけが読まれます"),
                      {path, where, Shown(line)});
    // A product of three values at the limit is 1e300, still below the largest double of about
    // 1.8e308; three values of 1e110 would give 1e330 and overflow.
    if (std::isfinite(reading.first) && std::fabs(reading.first) > kLargestLightValue)
        return FillIn(Tr("光源ファイル「%s」の %s 行目の値「%s」は大きすぎて、光源方向の計算が"
                         "溢れます"),
                      {path, where, Shown(line)});
    return {};
}

}  // namespace

// A slot that no light entry reaches keeps an empty path. The selection must be an accepted one,
// because its indices are used on slotOfIndex unchecked.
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
        std::string warning;
        std::size_t start = 0;
        // A final line end starts no further line: "0.1\n0.2\n" counts as two lines and
        // "0.1\n0.2\n0.9" as three. After the first warning the remaining lines are only counted.
        while (lines < 3 && start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++lines;
            if (warning.empty())
                warning = LineWarning(path, lines, text.substr(start, end - start));
            start = end + 1;
        }
        // A short file is reported only when its lines gave no warning themselves, so "0.1 0.2
        // 0.9" on a single line is told once, as several numbers on a line.
        if (warning.empty() && lines < 3)
            warning =
                FillIn(Tr("光源ファイル「%s」は %s 行しかありません。無い行の値は 0 と読まれます"),
                       {path, std::to_string(lines)});
        if (!warning.empty()) warnings.push_back(warning);
    }
    return warnings;
}

// Repeats the choice of triple for each pixel and looks it up in a table of inverses built from
// the same lights; a triple the table does not hold is the degenerate one.
std::vector<std::string> ComputeFailureTriple(const CTevraView& view,
                                              const std::vector<std::string>& lightPaths) {
    const int n = view.m_pairCount;
    // More than kMaxMeasurements pairs would overrun samples, and a path list shorter than n could
    // be indexed past its end by a chosen slot.
    if (n < 3 || n > kMaxMeasurements || static_cast<int>(lightPaths.size()) < n) return {};
    TripleInverseTable table;
    table.Build(view.m_lights.data(), n, view.m_epsilon);
    MedianTripleSetup setup;
    setup.n = n;
    setup.first = MedianTripleFirst(n);
    setup.epsilon = view.m_epsilon;
    setup.lights = view.m_lights.data();
    // The setup only points at the table and the view's lights, so both must outlive the pixel
    // loop.
    setup.inverses = &table;
    PixelTriple samples[kMaxMeasurements];
    for (int y = 0; y < view.m_height; ++y)
        for (int x = 0; x < view.m_width; ++x) {
            // Pictures are indexed column first, [x][y], although the walk goes row by row.
            for (int i = 0; i < n; ++i)
                samples[i] = view.m_images[static_cast<std::size_t>(i)][x][y];
            int chosen[3];
            // Without the outcome Done there is no triple to judge, so the pixel is passed over.
            if (SelectMedianTriple(samples, setup, chosen) != PixelOutcome::Done) continue;
            if (table.Find(chosen[0], chosen[1], chosen[2]) != nullptr) continue;
            return {lightPaths[static_cast<std::size_t>(chosen[0])],
                    lightPaths[static_cast<std::size_t>(chosen[1])],
                    lightPaths[static_cast<std::size_t>(chosen[2])]};
        }
    return {};
}

// Needs no pixels: it tries to invert the triples in the order of BuildTripleList and stops at the
// first that fails. The inverse itself is thrown away; only success or failure counts.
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
    // With no triple found the message goes out unchanged, without a heading that nothing follows.
    if (files.empty()) return message;
    std::string text = message + Tr("。組になった 3 つの光源ファイル:");
    for (const std::string& file : files) text += "\n  " + file;
    return text;
}

}  // namespace tevra::batch
