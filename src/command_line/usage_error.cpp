#include "command_line/usage_error.h"

#include <regex>

#include "basics/translation.h"
#include "command_line/option_values.h"

namespace tevra::apps {

namespace {

std::string Joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += (text.empty() ? "" : " ") + value;
    return text;
}

// The text of an argument the parser did not take.
std::string ExtraText(const std::vector<std::string>& extras) {
    const std::string& first = extras.front();
    if (first.size() > 1 && first[0] == '-')
        return FillIn(Tr("知らないオプションです: %s"), {first.substr(0, first.find('='))});
    return FillIn(Tr("余分な引数です: %s"), {first});
}

// "--x takes a whole number of 0 or more ("-1")", or nothing when the option says nothing
// of its values.
std::string RefusedValueText(const CLI::App& app, const std::string& name,
                             const std::string& value) {
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr) return {};
    const std::string wanted = DescribeValue(*option).text;
    if (wanted.empty()) return {};
    return FillIn(Tr("%s には%sを指定してください（「%s」）"), {name, wanted, value});
}

std::string Translated(const CLI::App& app, const CLI::ParseError& error) {
    const std::string kind = error.get_name();
    const std::string what = error.what();
    std::smatch m;
    if (kind == "RequiredError" && std::regex_match(what, m, std::regex("(\\S+) is required")))
        return FillIn(Tr("%s を指定してください"), {m[1].str()});
    if (kind == "ConversionError") {
        if (std::regex_match(what, m, std::regex("Could not convert: (\\S+) = (.*)"))) {
            const CLI::Option* option = app.get_option_no_throw(m[1]);
            if (option != nullptr && option->get_items_expected_max() == 0)
                return FillIn(Tr("%s は値をとりません"), {m[1].str()});
            const std::string text = RefusedValueText(app, m[1], m[2]);
            if (!text.empty()) return text;
        }
        if (std::regex_match(what, m,
                             std::regex("(\\S+): (too many inputs for a flag|Should "
                                        "be true/false or a number)")))
            return FillIn(Tr("%s は値をとりません"), {m[1].str()});
        if (std::regex_match(what, m,
                             std::regex("The value (.*) is not an allowed value for (\\S+)")))
            return RefusedValueText(app, m[2], m[1]);
    }
    if (kind == "ValidationError" && std::regex_match(what, m, std::regex("(\\S+): (.*)"))) {
        const CLI::Option* option = app.get_option_no_throw(m[1]);
        const std::string value = option ? Joined(option->results()) : std::string();
        const std::string text = RefusedValueText(app, m[1], value);
        if (!text.empty()) return text;
    }
    if (kind == "ArgumentMismatch") {
        if (std::regex_match(what, m, std::regex("(\\S+): \\d+ required .* missing")) ||
            std::regex_match(what, m, std::regex("Expected .* arguments to (\\S+), got 0")))
            return FillIn(Tr("%s には値が要ります"), {m[1].str()});
        if (std::regex_match(what, m, std::regex("(\\S+): At Most .*")))
            return FillIn(Tr("%s の値が多すぎます"), {m[1].str()});
    }
    if (kind == "RequiresError" && std::regex_match(what, m, std::regex("(\\S+) requires (\\S+)")))
        return FillIn(Tr("%s は %s と一緒に指定してください"), {m[1].str(), m[2].str()});
    if (kind == "ExcludesError" && std::regex_match(what, m, std::regex("(\\S+) excludes (\\S+)")))
        return FillIn(Tr("%s と %s は一緒に指定できません"), {m[1].str(), m[2].str()});
    if (kind == "ExtrasError") return ExtraText(app.remaining());
    // A message of the option's own check (already in the program's language), or one the
    // parser gives rarely.
    return what;
}

}  // namespace

std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error) {
    // An unknown option comes first: the parser checks what is missing before what is left
    // over, and a mistyped option is the likeliest cause of both.
    const std::vector<std::string> extras = app.remaining();
    if (!app.get_allow_extras() && !extras.empty()) return ExtraText(extras);
    return Translated(app, error);
}

}  // namespace tevra::apps
