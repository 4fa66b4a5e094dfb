#include "io/formats/light_file.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>

#include "io/formats/whole_file.h"

namespace tevra {

namespace {

constexpr std::size_t kLightReadLimit = 1 << 20;

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

double ParseLightNumber(const std::string& line) {
    return strtod_l(line.c_str(), nullptr, CLocale());
}

Vec3 ReadLightValues(const std::string& path) {
    InputFile file(path);
    // Only the first three lines matter; read no further than needed.
    std::string text;
    char chunk[4096];
    int lineEnds = 0;
    for (;;) {
        const std::size_t got = file.Read(chunk, sizeof chunk);
        for (std::size_t i = 0; i < got; ++i) lineEnds += chunk[i] == '\n';
        text.append(chunk, got);
        // A line longer than any number is cut, so a huge file without line ends is not read whole.
        if (got < sizeof chunk || lineEnds >= 3 || text.size() >= kLightReadLimit) break;
    }
    Vec3 light;
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        if (start >= text.size()) break;  // the file ended: this and later lines read as 0
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        light[k] = ParseLightNumber(text.substr(start, end - start));
        start = end + 1;
    }
    return light;
}

std::string FormatLightFile(const Vec3& light) {
    char text[128];
    std::snprintf(text, sizeof text, "%.17g\n%.17g\n%.17g\n", light[0], light[1], light[2]);
    return text;
}

}  // namespace tevra
