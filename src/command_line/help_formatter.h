// The help every program prints: the usage line with the program's name alone, the
// description, the arguments and the options of each group with their values in words and
// their defaults, and the footer, filled to the terminal's width (HelpWidth).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tevra::apps {

class HelpFormatter : public CLI::Formatter {
  public:
    explicit HelpFormatter(std::string program) : m_program(std::move(program)) {}

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;

    // The option's name column: "-o, --out DIR", "FILE...".
    static std::string Names(const CLI::Option& option);
    // The option's description with its value in words, what it needs and excludes, and its
    // default, as one paragraph in the program's language.
    static std::string Description(const CLI::Option& option);

  private:
    std::string m_program;
};

}  // namespace tevra::apps
