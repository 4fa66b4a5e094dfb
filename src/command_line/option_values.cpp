/*
 * Turns an option's CLI11 type and the descriptions of its checks into a placeholder, a phrase and
 * a list of choices. DescribeValue passes each active check's description to Read, which gathers
 * what it recognizes into one Facts and ignores the rest. Bounds only tighten there, so the order
 * of the checks does not change the range. Choices then take precedence over a numeric type, and a
 * numeric type over an existing file or folder.
 */
#include "command_line/option_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>

#include "basics/translation.h"

namespace tevra::apps {

namespace {

// Bounds beyond this are the parser's stand-ins for "none" (the largest double).
constexpr double kUnbounded = 1e300;

// An unset bound means no limit on that side. Only the lower bound can be excluded; the upper one
// always belongs to the range.
struct Facts {
    std::optional<double> low, high;
    bool lowExcluded = false;
    std::vector<std::string> choices;
    std::string existing;  // "FILE", "DIR" or "PATH"
};

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// At an equal value the excluding bound wins, so "0 or more" and "above 0" together give "above 0"
// in either order.
void RaiseLow(Facts& facts, double value, bool excluded) {
    if (value <= -kUnbounded) return;
    if (!facts.low || value > *facts.low || (value == *facts.low && excluded)) {
        facts.low = value;
        facts.lowExcluded = excluded;
    }
}

void LowerHigh(Facts& facts, double value) {
    if (value >= kUnbounded) return;
    if (!facts.high || value < *facts.high) facts.high = value;
}

// The names of "{a,b}" or of a mapping "{a->0,b->1}".
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // A last name sets start to size + 1 and ends the loop. An empty list or a trailing comma
    // gives one empty name, which is dropped.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        // "a->0" becomes "a"; without an arrow find gives npos and substr keeps the whole name.
        name = name.substr(0, name.find("->"));
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

// Reads one check's description as CLI11 writes it.
void Read(const std::string& description, Facts& facts) {
    static const std::regex range(R"(^\w+ in \[(\S+) - (\S+)\]$)");
    // The first group is greedy and splits at the last ") AND (", so "((A) AND (B)) AND (C)" gives
    // "(A) AND (B)" and "C", and the recursion splits the first again.
    static const std::regex both(R"(^\((.*)\) AND \((.*)\)$)");
    std::smatch match;
    if (description == "NONNEGATIVE") {
        RaiseLow(facts, 0.0, false);
    } else if (description == "POSITIVE") {
        RaiseLow(facts, 0.0, true);
    } else if (std::regex_match(description, match, range)) {
        const double low = Number(match[1]);
        // A range from the smallest positive double is the parser's "above 0".
        RaiseLow(facts, low > 0.0 && low < 1e-300 ? 0.0 : low, low > 0.0 && low < 1e-300);
        LowerHigh(facts, Number(match[2]));
    } else if (std::regex_match(description, match, both)) {
        Read(match[1], facts);
        Read(match[2], facts);
    } else if (description == "FILE" || description == "DIR") {
        facts.existing = description;
    } else if (description == "PATH(existing)") {
        facts.existing = "PATH";
    } else if (const auto open = description.find('{'); open != std::string::npos) {
        const auto close = description.find('}', open);
        if (close != std::string::npos)
            facts.choices = Names(description.substr(open + 1, close - open - 1));
    }
}

std::string NumberText(const Facts& facts, bool whole) {
    const bool low = facts.low.has_value(), high = facts.high.has_value();
    const std::string lo = low ? ReadableNumber(*facts.low) : "";
    const std::string hi = high ? ReadableNumber(*facts.high) : "";
    if (whole) {
        // The excluded bound is tested before the plain range, whose wording would include the
        // lower bound.
        if (low && high && facts.lowExcluded)
            return FillIn(Tr("%s より大きく %s 以下の整数"), {lo, hi});
        if (low && high) return FillIn(Tr("%s から %s までの整数"), {lo, hi});
        if (low && facts.lowExcluded) return FillIn(Tr("%s より大きい整数"), {lo});
        if (low) return FillIn(Tr("%s 以上の整数"), {lo});
        if (high) return FillIn(Tr("%s 以下の整数"), {hi});
        return Tr("整数");
    }
    if (low && high && facts.lowExcluded) return FillIn(Tr("%s より大きく %s 以下の数"), {lo, hi});
    if (low && high) return FillIn(Tr("%s から %s までの数"), {lo, hi});
    if (low && facts.lowExcluded) return FillIn(Tr("%s より大きい数"), {lo});
    if (low) return FillIn(Tr("%s 以上の数"), {lo});
    if (high) return FillIn(Tr("%s 以下の数"), {hi});
    return Tr("数");
}

}  // namespace

std::string ReadableNumber(double value) {
    char text[64];
    // Whole numbers below 1e15 are written out in full; the rest take %g with six significant
    // digits, so 0.25 stays "0.25" and 1e15 becomes "1e+15".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}

ValueDescription DescribeValue(const CLI::Option& option) {
    ValueDescription result;
    if (option.get_items_expected_max() == 0) return result;
    Facts facts;
    // get_validator is not const, but only reads here.
    auto& readable = const_cast<CLI::Option&>(option);
    // The loop ends when get_validator throws for an index past the last check.
    for (int i = 0;; ++i) {
        const CLI::Validator* check = nullptr;
        try {
            check = readable.get_validator(i);
        } catch (const CLI::OptionNotFound&) {
            break;
        }
        if (check->get_active()) Read(check->get_description(), facts);
    }

    const std::string full = option.get_type_name();
    // CLI11 appends the checks to the type name after a colon, so "INT:INT in [3 - 10]" is cut to
    // "INT".
    const std::string type = full.substr(0, full.find(':'));
    const bool whole = type == "INT" || type == "UINT";
    // An unsigned type implies 0 or more; a higher bound from a check, such as 3, stays.
    if (type == "UINT") RaiseLow(facts, 0.0, false);
    if (!facts.choices.empty()) {
        result.placeholder = "NAME";
        std::string list;
        for (const std::string& name : facts.choices) list += (list.empty() ? "" : Tr("、")) + name;
        result.text = FillIn(Tr("%s のどれか"), {list});
        result.choices = facts.choices;
    } else if (whole || type == "FLOAT") {
        result.placeholder = whole ? "N" : "NUMBER";
        result.text = NumberText(facts, whole);
    } else if (!facts.existing.empty()) {
        // A plain text option is shown as FILE, while a type name the option set for itself is
        // kept.
        result.placeholder = facts.existing == "DIR" ? "DIR" : type == "TEXT" ? "FILE" : type;
        result.text = facts.existing == "FILE"  ? Tr("既存のファイル")
                      : facts.existing == "DIR" ? Tr("既存のフォルダー")
                                                : Tr("既存のファイルかフォルダー");
    } else {
        // The text stays empty here, which makes RefusedValueText in usage_error.cpp return
        // nothing.
        result.placeholder = type == "ENUM" ? "NAME" : type;
    }
    return result;
}

}  // namespace tevra::apps
