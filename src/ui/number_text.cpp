/*
 * Turns numbers into text and back with to_chars and from_chars, so the locale's decimal sign has
 * no influence. Both parsers trim blanks and drop one leading plus first. They then demand that
 * the conversion consume all remaining characters, and return nothing otherwise.
 */
#include "ui/number_text.h"

#include <charconv>
#include <system_error>

namespace tevra::ui {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text without its leading and trailing blanks.
std::string_view Trimmed(const std::string& text) {
    std::string_view view(text);
    while (!view.empty() && IsBlank(view.front())) view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back())) view.remove_suffix(1);
    return view;
}

// from_chars takes no leading '+'; the C library does.
std::string_view WithoutPlus(std::string_view view) {
    // "+5" becomes "5", but "+-5" keeps its plus and is rejected later; stripping it would let the
    // text pass as -5.
    if (view.size() > 1 && view.front() == '+' && view[1] != '-' && view[1] != '+')
        view.remove_prefix(1);
    return view;
}

}  // namespace

std::string FormatInteger(int value) {
    char text[16];
    // to_chars writes no terminator, so the returned end pointer sets the length.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", so parsing the text may yield a
// slightly different double.
std::string FormatReal(double value) {
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

std::optional<int> ParseInteger(const std::string& text) {
    const std::string_view view = WithoutPlus(Trimmed(text));
    if (view.empty()) return std::nullopt;
    int value = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    // "12.5" converts to 12 but stops at the point, so the end check rejects it.
    if (result.ec != std::errc() || result.ptr != view.data() + view.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseReal(const std::string& text) {
    const std::string_view view = WithoutPlus(Trimmed(text));
    if (view.empty()) return std::nullopt;
    double value = 0.0;
    const auto result =
        std::from_chars(view.data(), view.data() + view.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != view.data() + view.size()) return std::nullopt;
    return value;
}

}  // namespace tevra::ui
