// The shared parse-or-exit helper on a small command line of its own.
#include "command_line/parse_or_exit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "basics/translation.h"
#include "command_line/choice_option.h"
#include "command_line/text_wrap.h"
#include "tevra_version.h"

namespace tevra::apps {
namespace {

// One command line with the outcome it must have. An empty out or err is a demand that the stream
// stays silent, not a field left open, so each case makes a statement about both streams.
struct Case {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    std::optional<int> status;           // nothing: the program goes on
    const char* out;                     // a part of the standard output; empty: nothing
    const char* err;                     // a part of the standard error; empty: nothing
};

class ParseOrExitTest : public ::testing::TestWithParam<Case> {};

// The app, its variables and both streams are built anew for each case, so no value parsed in one
// case can reach the next. The helper writes to string streams, which lets the test read what a
// user would have seen.
TEST_P(ParseOrExitTest, EndsOrGoesOnWithTheRightStatusAndStream) {
    const Case& c = GetParam();
    int count = 1;
    std::string file;
    CLI::App app{"A tool for the test.", "tool"};
    AddInfoOptions(app, "tool", "help text", "version text");
    app.add_option("--count", count)->check(CLI::PositiveNumber);
    app.add_option("FILE", file);
    // The first entry is the program's name, as in main, and it counts: the line "--count 3 a.txt"
    // is passed as four entries.
    std::vector<const char*> argv{"tool"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::ostringstream out, err;

    // The result is compared as an optional. No value equals only no value, so a help run that
    // ends with success is told apart from a line that lets the program go on.
    EXPECT_EQ(ParseOrExit(app, static_cast<int>(argv.size()), argv.data(), out, err), c.status);
    // An empty part needs its own branch: find("") succeeds at position 0 in any text, so without
    // it an unexpected message on a silent stream would pass.
    const auto shows = [](const std::string& text, const char* part) {
        return *part == '\0' ? text.empty() : text.find(part) != std::string::npos;
    };
    EXPECT_TRUE(shows(out.str(), c.out)) << out.str();
    EXPECT_TRUE(shows(err.str(), c.err)) << err.str();
}

// The case names become parts of test names, so they must be unique and made of letters, digits
// and underscores. PositiveNumber refuses 0, which makes "--count 0" the nearest refused value.
// The version text is joined from two adjacent literals, so TEVRA_VERSION has to be a string
// literal.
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

// The parser's refusals on a tool that has each kind of check, in both languages: the first
// real problem, the value in words, no parser notation, ranges as people write them.
struct Refusal {
    const char* name;
    std::vector<const char*> arguments;
    const char* japanese;  // the first line of the standard error
    const char* english;
};

class UsageErrorTest : public ::testing::TestWithParam<Refusal> {};

// Runs one refusal in Japanese and in English. The language is set before the app is built, so
// texts chosen while options are declared and texts chosen while parsing both have to follow it.
TEST_P(UsageErrorTest, NamesTheFirstProblemInTheLanguage) {
    const Refusal& r = GetParam();
    for (const Language language : {Language::Japanese, Language::English}) {
        SetUiLanguage(language);
        enum class Way { Slow, Fast } way = Way::Slow;
        int count = 1, threads = 0;
        double scale = 1.0;
        std::string file, truth, mask, lights, lp;
        CLI::App app{"A tool for the test.", "tool"};
        AddInfoOptions(app, "tool");
        // FILE is required, so cases about another fault pass "a" to satisfy it.
        // UnknownBeforeMissing leaves it out to show that the unknown option is named first.
        app.add_option("FILE", file)->required();
        // The default of 1 lies outside the range. Cases that leave --count out still expect other
        // messages, so only a value given on the line is checked.
        app.add_option("--count", count)->check(CLI::Range(3, 10));
        app.add_option("--threads", threads)->check(CLI::NonNegativeNumber);
        app.add_option("--scale", scale)->check(CLI::PositiveNumber);
        AddChoiceOption(app, "--way", way, {{"slow", Way::Slow}, {"fast", Way::Fast}}, "way");
        app.add_option("--truth", truth);
        // The needed option is looked up by name, so --truth has to be declared before this line.
        app.add_option("--mask", mask)->needs("--truth");
        app.add_option("--lights", lights)->excludes(app.add_option("--lp", lp));
        bool quiet = false;
        app.add_flag("--quiet", quiet);
        // A full path here, while the expected message begins with plain "tool: ", so the folder
        // must not show up in it.
        std::vector<const char*> argv{"/usr/bin/tool"};
        argv.insert(argv.end(), r.arguments.begin(), r.arguments.end());
        std::ostringstream out, err;

        EXPECT_EQ(ParseOrExit(app, static_cast<int>(argv.size()), argv.data(), out, err),
                  kExitUsage);
        const bool english = language == Language::English;
        // The whole stream is compared, not a part: one line for the problem, one for the hint,
        // and nothing after them.
        EXPECT_EQ(err.str(), std::string("tool: ") + (english ? r.english : r.japanese) + "\n" +
                                 (english ? "Run with --help for more information."
                                          : "詳しくは --help を付けて実行してください。") +
                                 "\n");
        EXPECT_EQ(out.str(), "");
    }
    // The language outlasts the test, so it is put back for tests that run later in the same
    // process. The checks above are EXPECTs, which do not return early and skip this line.
    SetUiLanguage(Language::Japanese);
}

// UnknownBeforeBadValue puts the bad number first on the line and still expects the unknown
// option, so position does not decide which problem is named. ChoiceByNumber gives 1, the
// underlying value of Way::Fast, and is refused: a choice is taken by its word.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    ::testing::Values(
        Refusal{"UnknownBeforeMissing",
                {"--bogus"},
                "知らないオプションです: --bogus",
                "unknown option: --bogus"},
        Refusal{"UnknownWithValue",
                {"a", "--bogus=3"},
                "知らないオプションです: --bogus",
                "unknown option: --bogus"},
        Refusal{"UnknownBeforeBadValue",
                {"--count", "x", "--bogus", "a"},
                "知らないオプションです: --bogus",
                "unknown option: --bogus"},
        Refusal{"ExtraArgument", {"a", "b"}, "余分な引数です: b", "unexpected argument: b"},
        Refusal{"Missing", {"--count", "4"}, "FILE を指定してください", "FILE is required"},
        Refusal{"NotANumber",
                {"--count", "x", "a"},
                "--count には3 から 10 までの整数を指定してください（「x」）",
                "--count takes a whole number from 3 to 10 (\"x\")"},
        Refusal{"OutOfRange",
                {"--count", "11", "a"},
                "--count には3 から 10 までの整数を指定してください（「11」）",
                "--count takes a whole number from 3 to 10 (\"11\")"},
        Refusal{"BelowZero",
                {"--threads", "-1", "a"},
                "--threads には0 以上の整数を指定してください（「-1」）",
                "--threads takes a whole number of 0 or more (\"-1\")"},
        Refusal{"NotAbove",
                {"--scale", "0", "a"},
                "--scale には0 より大きい数を指定してください（「0」）",
                "--scale takes a number above 0 (\"0\")"},
        Refusal{"ChoiceByNumber",
                {"--way", "1", "a"},
                "--way にはslow、fast のどれかを指定してください（「1」）",
                "--way takes one of: slow, fast (\"1\")"},
        Refusal{"NoValue", {"a", "--count"}, "--count には値が要ります", "--count needs a value"},
        Refusal{
            "FlagValue", {"a", "--quiet=x"}, "--quiet は値をとりません", "--quiet takes no value"},
        Refusal{"Needs",
                {"a", "--mask", "m"},
                "--mask は --truth と一緒に指定してください",
                "--mask needs --truth"},
        Refusal{"Excludes",
                {"a", "--lights", "l", "--lp", "p"},
                "--lights と --lp は一緒に指定できません",
                "--lights cannot be given with --lp"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Filling: Japanese breaks between characters but never before closing punctuation or after an
// opening bracket, Latin only at spaces, wide characters count two columns.
TEST(TextWrapTest, BreaksWhereEachScriptAllows) {
    // Two Latin letters of one column and two characters of two: 2 + 4 = 6.
    EXPECT_EQ(DisplayWidth("ab日本"), 6);
    // "one two" is exactly 7 columns, so the limit is inclusive. The space at the break is
    // dropped.
    EXPECT_EQ(WrapText("one two three", 7), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(WrapText("日本語の文です", 6), (std::vector<std::string>{"日本語", "の文で", "す"}));
    // 日本 would fill the 4 columns but leave 、 to start the next line, so 本 moves down with it.
    EXPECT_EQ(WrapText("日本、語", 4), (std::vector<std::string>{"日", "本、", "語"}));
    // The bracketed word is 6 columns wide and stays whole although the limit is 4: with no
    // allowed break, a line may run over.
    EXPECT_EQ(WrapText("日「本」", 4), (std::vector<std::string>{"日", "「本」"}));
    // The hyphens are no place to break, so the 14 columns of the option stay together.
    EXPECT_EQ(WrapText("日本 --ground-truth", 8),
              (std::vector<std::string>{"日本", "--ground-truth"}));
    // The colon is tied to the bracket before it: 6 + 1 columns fill the 7 exactly.
    EXPECT_EQ(WrapText("形式）: 角度", 7), (std::vector<std::string>{"形式）:", "角度"}));
}

}  // namespace
}  // namespace tevra::apps
