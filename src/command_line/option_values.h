// What an option's value may be, in words, read from the option's CLI11 type and checks (range,
// choice, existing file): the help's placeholder and description and the usage errors use it,
// so options added later are described without anything of their own.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace tevra::apps {

struct ValueDescription {
    // "N", "NUMBER", "NAME", "FILE", "DIR", or the option's own type name; empty for a flag.
    std::string placeholder;
    // The value in the program's language ("a whole number from 3 to 10", "one of: fc,
    // poisson"); empty when the type says nothing more than the placeholder.
    std::string text;
    // The names a choice accepts, in the order the option lists them.
    std::vector<std::string> choices;
};

ValueDescription DescribeValue(const CLI::Option& option);

// A number as a person writes it: 1000000000, not 1e+09 or 309 digits.
std::string ReadableNumber(double value);

}  // namespace tevra::apps
