// Filling text into lines of a given width on a terminal: Japanese characters take two columns
// and a line may break between two of them (never before closing punctuation or after an
// opening bracket); other text breaks only at spaces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tevra::apps {

// The columns a UTF-8 text takes on a terminal (wide East Asian characters count two).
int DisplayWidth(std::string_view text);

// The text (one paragraph, no line breaks) in lines of at most width columns; a word longer
// than the width keeps a line of its own.
std::vector<std::string> WrapText(std::string_view text, int width);

// The columns help texts are filled to: COLUMNS when it holds a positive number, else the
// width of the terminal on the standard output, else 80.
int HelpWidth();

}  // namespace tevra::apps
