#include "command_line/text_wrap.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tevra::apps {

namespace {

// One code point and the bytes it takes.
struct CodePoint {
    char32_t value;
    std::size_t size;
};

CodePoint Decode(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t size = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    if (size == 1 || at + size > text.size()) return {byte, 1};
    char32_t value = byte & (0xFF >> (size + 1));
    for (std::size_t i = 1; i < size; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return {value, size};
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

bool IsIn(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Characters a line never starts with (、。，．）」』】〕・ー：；？！％〜, small kana and closing
// Latin punctuation), and ones it never ends with (（「『【〔 and opening Latin brackets), by
// code point: they are no text of the program's own.
constexpr std::u32string_view kClosing =
    U"\u3001\u3002\uFF0C\uFF0E\uFF09\u300D\u300F\u3011\u3015\u30FB\u30FC\uFF1A\uFF1B\uFF1F\uFF01"
    U"\uFF05\u301C\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u30A1\u30A3\u30A5\u30A7"
    U"\u30A9\u30C3\u30E3\u30E5\u30E7"
    U":;,.)]}!?%";
constexpr std::u32string_view kOpening = U"\uFF08\u300C\u300E\u3010\u3014([{";

// A piece of text that is never broken, and whether a space stood before it.
struct Piece {
    std::string text;
    int width = 0;
    bool spaceBefore = false;
};

std::vector<Piece> Pieces(std::string_view text) {
    std::vector<Piece> pieces;
    bool space = false;
    bool previousWide = false;
    char32_t previous = 0;
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint c = Decode(text, at);
        const std::string_view bytes = text.substr(at, c.size);
        at += c.size;
        if (c.value == ' ' || c.value == '\t') {
            space = true;
            continue;
        }
        const bool wide = IsWide(c.value);
        // Breaks between two pieces of Latin text only at a space; next to a wide character,
        // anywhere the punctuation allows.
        const bool join =
            !pieces.empty() && !space &&
            (!(wide || previousWide) || IsIn(c.value, kClosing) || IsIn(previous, kOpening));
        if (!join) pieces.push_back(Piece{"", 0, space && !pieces.empty()});
        pieces.back().text += bytes;
        pieces.back().width += wide ? 2 : 1;
        space = false;
        previousWide = wide;
        previous = c.value;
    }
    return pieces;
}

}  // namespace

int DisplayWidth(std::string_view text) {
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint c = Decode(text, at);
        at += c.size;
        width += IsWide(c.value) ? 2 : 1;
    }
    return width;
}

std::vector<std::string> WrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    int used = 0;
    for (const Piece& piece : Pieces(text)) {
        const int gap = piece.spaceBefore ? 1 : 0;
        if (!lines.empty() && used > 0 && used + gap + piece.width <= width) {
            if (gap) lines.back() += ' ';
            lines.back() += piece.text;
            used += gap + piece.width;
        } else {
            lines.push_back(piece.text);
            used = piece.width;
        }
    }
    return lines;
}

int HelpWidth() {
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        const long value = std::strtol(columns, &end, 10);
        if (*columns != '\0' && *end == '\0' && value > 0 && value <= 1000000)
            return static_cast<int>(value);
    }
    winsize size{};
    if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0)
        return size.ws_col;
    return 80;
}

}  // namespace tevra::apps
