// The parser's usage errors in the program's language: the first real problem of the command
// line (an unknown option before a missing argument it may have caused), each value refused
// with what the option takes in words.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tevra::apps {

// The message for a parse error of app's command line (one line, without the program's name).
std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error);

}  // namespace tevra::apps
