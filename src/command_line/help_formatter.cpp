#include "command_line/help_formatter.h"

#include <algorithm>
#include <sstream>

#include "basics/translation.h"
#include "command_line/option_values.h"
#include "command_line/text_wrap.h"

namespace tevra::apps {

namespace {

// Where descriptions start; a longer name column puts its description on the next line.
constexpr int kDescriptionColumn = 28;
constexpr int kNameIndent = 2;

bool SeveralValues(const CLI::Option& option) {
    return option.get_items_expected_max() > 1 || option.get_expected_max() > 1;
}

// Lines of a paragraph after indent columns, the first one starting after first (already
// written and as wide as indent, or less).
void WriteFilled(std::ostream& out, const std::string& text, int indent, int width) {
    const int room = std::max(20, width - indent);
    bool first = true;
    for (const std::string& line : WrapText(text, room)) {
        if (!first) out << std::string(indent, ' ');
        out << line << '\n';
        first = false;
    }
    if (first) out << '\n';
}

// Each line of text a paragraph of its own, with an empty line between them when apart.
void WriteParagraphs(std::ostream& out, const std::string& text, int width, bool apart) {
    std::istringstream lines(text);
    std::string line;
    for (bool first = true; std::getline(lines, line); first = false) {
        if (apart && !first) out << '\n';
        WriteFilled(out, line, 0, width);
    }
}

void WriteOption(std::ostream& out, const CLI::Option& option, int width) {
    const std::string names = HelpFormatter::Names(option);
    out << std::string(kNameIndent, ' ') << names;
    const int used = kNameIndent + DisplayWidth(names);
    if (used + 2 > kDescriptionColumn) {
        out << '\n' << std::string(kDescriptionColumn, ' ');
    } else {
        out << std::string(kDescriptionColumn - used, ' ');
    }
    WriteFilled(out, HelpFormatter::Description(option), kDescriptionColumn, width);
}

std::string Basename(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string HelpFormatter::Names(const CLI::Option& option) {
    std::string names;
    if (option.get_positional() && option.get_lnames().empty() && option.get_snames().empty()) {
        names = option.get_name();
    } else {
        for (const std::string& s : option.get_snames()) names += (names.empty() ? "-" : ", -") + s;
        for (const std::string& l : option.get_lnames())
            names += (names.empty() ? "--" : ", --") + l;
        const std::string placeholder = DescribeValue(option).placeholder;
        if (!placeholder.empty()) names += " " + placeholder;
    }
    if (SeveralValues(option)) names += "...";
    return names;
}

std::string HelpFormatter::Description(const CLI::Option& option) {
    std::vector<std::string> notes;
    const ValueDescription value = DescribeValue(option);
    if (!value.text.empty()) notes.push_back(value.text);
    for (const CLI::Option* other : option.get_needs())
        notes.push_back(FillIn(Tr("%s と一緒に"), {other->get_name()}));
    std::string excluded;
    for (const CLI::Option* other : option.get_excludes())
        excluded += (excluded.empty() ? "" : Tr("、")) + other->get_name();
    if (!excluded.empty()) notes.push_back(FillIn(Tr("%s とは一緒に使えません"), {excluded}));
    const std::string fallback = option.get_default_str();
    if (!fallback.empty() && fallback != "[]" && option.get_items_expected_max() > 0)
        notes.push_back(FillIn(Tr("既定: %s"), {fallback}));
    std::string text = option.get_description();
    if (notes.empty()) return text;
    std::string joined;
    for (const std::string& note : notes) joined += (joined.empty() ? "" : Tr("。")) + note;
    return text + Tr("（") + joined + Tr("）");
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
    std::string usage =
        Tr("使い方:") + std::string(" ") + Basename(m_program.empty() ? name : m_program);
    const auto options =
        app->get_options([](const CLI::Option* o) { return !o->get_positional(); });
    if (!options.empty()) usage += " [OPTIONS]";
    for (const CLI::Option* positional :
         app->get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        std::string word = positional->get_name() + (SeveralValues(*positional) ? "..." : "");
        usage += positional->get_required() ? " " + word : " [" + word + "]";
    }
    return usage + "\n";
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name,
                                     CLI::AppFormatMode) const {
    const int width = HelpWidth();
    std::ostringstream out;
    out << make_usage(app, name);
    if (!app->get_description().empty()) {
        out << '\n';
        WriteParagraphs(out, app->get_description(), width, false);
    }

    const auto positionals =
        app->get_options([](const CLI::Option* o) { return o->get_positional(); });
    if (!positionals.empty()) {
        out << '\n' << Tr("引数:") << '\n';
        for (const CLI::Option* option : positionals) WriteOption(out, *option, width);
    }
    // The groups in the order of their first option; the parser's default group is "Options".
    std::vector<std::string> groups;
    for (const CLI::Option* option : app->get_options()) {
        const std::string& group = option->get_group();
        if (!option->get_positional() && !group.empty() &&
            std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    for (const std::string& group : groups) {
        out << '\n' << (group == "Options" ? Tr("オプション") : group.c_str()) << ":\n";
        for (const CLI::Option* option : app->get_options([&](const CLI::Option* o) {
                 return !o->get_positional() && o->get_group() == group;
             }))
            WriteOption(out, *option, width);
    }
    if (!app->get_footer().empty()) {
        out << '\n';
        WriteParagraphs(out, app->get_footer(), width, true);
    }
    return out.str();
}

}  // namespace tevra::apps
