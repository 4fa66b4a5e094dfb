// An option whose value is one of a few names, each standing for a value of the program's own
// type: only the names are accepted (not the numbers behind them), and the help lists them.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

namespace tevra::apps {

template <typename T>
CLI::Option* AddChoiceOption(CLI::App& app, const std::string& names, T& value,
                             std::vector<std::pair<std::string, T>> choices,
                             const std::string& description) {
    std::vector<std::string> words;
    std::string current;
    for (const auto& [word, meaning] : choices) {
        words.push_back(word);
        if (meaning == value) current = word;
    }
    return app
        .add_option_function<std::string>(
            names,
            [&value, choices](const std::string& word) {
                for (const auto& [name, meaning] : choices)
                    if (name == word) value = meaning;
            },
            description)
        ->check(CLI::IsMember(words, CLI::ignore_case))
        ->default_str(current);
}

}  // namespace tevra::apps
