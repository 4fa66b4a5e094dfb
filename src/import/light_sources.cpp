#include "import/light_sources.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "basics/translation.h"
#include "import/import_error.h"
#include "io/formats/whole_file.h"

namespace tevra::import {

namespace {

std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

struct Word {
    std::size_t start;
    std::size_t end;
};

// Positions of the words of a line, separated by blanks, tabs or commas.
std::vector<Word> FindWords(const std::string& line) {
    std::vector<Word> words;
    const auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
    };
    for (std::size_t i = 0; i < line.size();) {
        if (separator(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !separator(line[i])) ++i;
        words.push_back({start, i});
    }
    return words;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    for (const Word& w : FindWords(line)) words.push_back(line.substr(w.start, w.end - w.start));
    return words;
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// A whole word as a finite decimal number, read the same in every locale.
bool ParseNumber(const std::string& word, double& value) {
    char* end = nullptr;
    value = strtod_l(word.c_str(), &end, CLocale());
    return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

// The weakest intensity a table may hold, as a fraction of its strongest.
constexpr double kWeakestIntensityRatio = 1e-3;

// A number as the user wrote it would be read back.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

bool IsSkipped(const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    return words.empty() || words[0][0] == '#';
}

}  // namespace

std::vector<Vec3> ReadLightList(const std::string& path) {
    const std::vector<std::string> lines = SplitLines(ReadText(path));
    std::vector<Vec3> lights;
    std::optional<std::size_t> count;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsSkipped(lines[i])) continue;
        const std::vector<std::string> words = SplitWords(lines[i]);
        // Many published lists start with the number of lights on a line of its own.
        double number = 0.0;
        if (lights.empty() && !count && words.size() == 1 && ParseNumber(words[0], number) &&
            number >= 0 && number == std::floor(number) && number < 1e6) {
            count = static_cast<std::size_t>(number);
            continue;
        }
        Vec3 light;
        bool ok = words.size() == 3;
        for (int k = 0; ok && k < 3; ++k) ok = ParseNumber(words[k], light[k]);
        if (!ok)
            throw ImportError(FillIn(Tr("「%s」の %s 行目に「x y z」の 3 つの数がありません"),
                                     {path, std::to_string(i + 1)}));
        lights.push_back(light);
    }
    if (count && *count != lights.size())
        throw ImportError(FillIn(Tr("「%s」の 1 行目は光源 %s 個ですが、光源の行は %s 行です"),
                                 {path, std::to_string(*count), std::to_string(lights.size())}));
    return lights;
}

std::vector<LpEntry> ReadLpFile(const std::string& path) {
    const std::vector<std::string> lines = SplitLines(ReadText(path));
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::size_t i = 0;
    while (i < lines.size() && SplitWords(lines[i]).empty()) ++i;
    double count = 0.0;
    const std::vector<std::string> head =
        i < lines.size() ? SplitWords(lines[i]) : std::vector<std::string>{};
    if (head.size() != 1 || !ParseNumber(head[0], count) || count < 0 || count != std::floor(count))
        throw ImportError(FillIn(Tr("「%s」の 1 行目は画像の数でなければなりません"), {path}));
    std::vector<LpEntry> entries;
    for (++i; i < lines.size(); ++i) {
        const std::vector<std::string> words = SplitWords(lines[i]);
        if (words.empty()) continue;
        // The last three words are the direction; a file name may hold blanks.
        LpEntry entry;
        bool ok = words.size() >= 4;
        for (int k = 0; ok && k < 3; ++k)
            ok = ParseNumber(words[words.size() - 3 + k], entry.light[k]);
        if (!ok)
            throw ImportError(FillIn(Tr("「%s」の %s 行目に「ファイル名 x y z」がありません"),
                                     {path, std::to_string(i + 1)}));
        // The name as written, blanks inside it included.
        const std::vector<Word> at = FindWords(lines[i]);
        const std::string name =
            lines[i].substr(at.front().start, at[at.size() - 4].end - at.front().start);
        const std::filesystem::path image(name);
        entry.imagePath = image.is_absolute() ? image.string() : (folder / image).string();
        entries.push_back(entry);
    }
    if (entries.size() != static_cast<std::size_t>(count))
        throw ImportError(FillIn(Tr("「%s」の 1 行目は %s 枚ですが、画像の行は %s 行です"),
                                 {path, head[0], std::to_string(entries.size())}));
    return entries;
}

Vec3 ReadSingleLightFile(const std::string& path) {
    const std::vector<std::string> words = SplitWords(ReadText(path));
    Vec3 light;
    bool ok = words.size() >= 3;
    for (int k = 0; ok && k < 3; ++k) ok = ParseNumber(words[k], light[k]);
    if (!ok)
        throw ImportError(
            FillIn(Tr("「%s」の初めに光源方向 x y z の 3 つの数がありません"), {path}));
    return light;
}

IntensityTable ReadIntensityTable(const std::string& path) {
    const std::vector<std::string> lines = SplitLines(ReadText(path));
    IntensityTable table;
    std::size_t columns = 0;
    std::vector<std::size_t> lineOf;  // the line of each value, for the messages
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsSkipped(lines[i])) continue;
        const std::vector<std::string> words = SplitWords(lines[i]);
        if (columns == 0 && (words.size() == 1 || words.size() == 3)) columns = words.size();
        if (words.size() != columns)
            throw ImportError(
                FillIn(Tr("「%s」の %s 行目に数が %s つあります（光源の強さは 1 行に 1 つ、"
                          "または赤 緑 青の 3 つをどの行も同じ数だけ書きます）"),
                       {path, std::to_string(i + 1), std::to_string(words.size())}));
        Vec3 value;
        for (std::size_t k = 0; k < columns; ++k) {
            double v = 0.0;
            if (!ParseNumber(words[k], v) || v <= 0.0)
                throw ImportError(FillIn(Tr("「%s」の %s 行目の「%s」は正の数ではありません"),
                                         {path, std::to_string(i + 1), words[k]}));
            value[k] = v;
        }
        if (columns == 1) value[1] = value[2] = value[0];
        table.values.push_back(value);
        lineOf.push_back(i + 1);
    }
    // The pictures are divided by their intensities and then share one 8-bit scale: one light
    // far weaker than the strongest would leave every other picture black.
    double strongest = 0.0;
    for (const Vec3& v : table.values) strongest = std::max({strongest, v[0], v[1], v[2]});
    for (std::size_t k = 0; k < table.values.size(); ++k)
        for (int c = 0; c < 3; ++c)
            if (table.values[k][c] < strongest * kWeakestIntensityRatio)
                throw ImportError(
                    FillIn(Tr("「%s」の %s 行目の光源の強さ %s は最も強いもの（%s）の 1000 分の 1 "
                              "より弱く、ほかの画像がすべて黒くなります"),
                           {path, std::to_string(lineOf[k]), Number(table.values[k][c]),
                            Number(strongest)}));
    table.perChannel = columns == 3;
    return table;
}

std::vector<double> ReadIntensities(const std::string& path) {
    const IntensityTable table = ReadIntensityTable(path);
    if (table.perChannel)
        throw ImportError(Tr("「") + path +
                          Tr("」は色ごとの強さです（ここでは画像 1 枚に 1 つの数が必要です）"));
    std::vector<double> values;
    for (const Vec3& v : table.values) values.push_back(v[0]);
    return values;
}

std::vector<Vec3> FoldLights(std::vector<Vec3> lights, const LightFolding& folding) {
    if (!folding.intensities.empty() && folding.intensities.size() != lights.size())
        throw ImportError(Tr("光源の強さが ") + std::to_string(folding.intensities.size()) +
                          Tr(" 個ありますが、光源は ") + std::to_string(lights.size()) +
                          Tr(" 個です"));
    for (std::size_t i = 0; i < lights.size(); ++i) {
        Vec3& l = lights[i];
        if (folding.normalize) {
            const double length = Norm(l);
            if (!(length > 0.0))
                throw ImportError(std::to_string(i + 1) + Tr(" 番目の光源方向が 0 ベクトルです"));
            for (int k = 0; k < 3; ++k) l[k] /= length;
        }
        if (folding.flipY) l[1] = -l[1];
        if (!folding.intensities.empty())
            for (int k = 0; k < 3; ++k) l[k] *= folding.intensities[i];
    }
    return lights;
}

}  // namespace tevra::import
