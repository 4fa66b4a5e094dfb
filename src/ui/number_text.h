// The text form of the numbers in the settings dialog's edits, independent of the user's locale.
#pragma once

#include <optional>
#include <string>

namespace tevra::ui {

// An integer in decimal.
std::string FormatInteger(int value);
// A real with up to 15 significant digits and no trailing zeros: 1.0 gives "1", 0.1 "0.1".
std::string FormatReal(double value);

// An optional sign and decimal digits, blanks allowed around them, within the int range.
// Anything else (a fraction, a letter, an empty text, too many digits) gives nothing.
std::optional<int> ParseInteger(const std::string& text);
// A real as the C library reads it in the "C" locale ("1", "-0.5", "2e3", "nan", "inf"), blanks
// allowed around it. An empty text, trailing characters or a value beyond the double range give
// nothing.
std::optional<double> ParseReal(const std::string& text);

}  // namespace tevra::ui
