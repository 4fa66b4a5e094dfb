// The shared parse-or-exit helper on a small command line of its own.
#include "apps/command_line/parse_or_exit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tevra_version.h"

namespace tevra::apps {
namespace {

struct Case {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    std::optional<int> status;           // nothing: the program goes on
    const char* out;                     // a part of the standard output; empty: nothing
    const char* err;                     // a part of the standard error; empty: nothing
};

class ParseOrExitTest : public ::testing::TestWithParam<Case> {};

TEST_P(ParseOrExitTest, EndsOrGoesOnWithTheRightStatusAndStream) {
    const Case& c = GetParam();
    int count = 1;
    std::string file;
    CLI::App app{"A tool for the test.", "tool"};
    AddInfoOptions(app, "tool", "help text", "version text");
    app.add_option("--count", count)->check(CLI::PositiveNumber);
    app.add_option("FILE", file);
    std::vector<const char*> argv{"tool"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::ostringstream out, err;

    EXPECT_EQ(ParseOrExit(app, static_cast<int>(argv.size()), argv.data(), out, err), c.status);
    const auto shows = [](const std::string& text, const char* part) {
        return *part == '\0' ? text.empty() : text.find(part) != std::string::npos;
    };
    EXPECT_TRUE(shows(out.str(), c.out)) << out.str();
    EXPECT_TRUE(shows(err.str(), c.err)) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOrExitTest,
    ::testing::Values(
        Case{"GoodLineGoesOn", {"--count", "3", "a.txt"}, std::nullopt, "", ""},
        Case{"EmptyLineGoesOn", {}, std::nullopt, "", ""},
        Case{"HelpEndsWell", {"--help"}, kExitSuccess, "help text", ""},
        Case{"ShortHelpEndsWell", {"-h", "--count", "2"}, kExitSuccess, "A tool for the test.", ""},
        Case{"VersionEndsWell", {"--version"}, kExitSuccess, "tool " TEVRA_VERSION, ""},
        Case{"UnknownOptionIsUsage", {"--what"}, kExitUsage, "", "--what"},
        Case{"RefusedValueIsUsage", {"--count", "0"}, kExitUsage, "", "--count"},
        Case{"MissingValueIsUsage", {"--count"}, kExitUsage, "", "--count"},
        Case{"ExtraPositionalIsUsage", {"a", "b"}, kExitUsage, "", "b"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tevra::apps
