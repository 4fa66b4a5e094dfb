/*
 * Puts the outcome of ClassifySelection into words, as a text of several lines or as a single
 * line. Both forms start from Analyse, which classifies the whole list and, when the counts or the
 * pairing fail, classifies each path again by itself to learn its part in the failure.
 * CountsSentence then states the totals, and Join or Names lists the paths concerned.
 */
#include "commands/selection_report.h"

#include <filesystem>

#include "basics/translation.h"
#include "commands/selection.h"

namespace tevra {

namespace {

// Each name starts with its own line break, so the result can be appended straight to a heading
// and is empty for no names.
std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\n  " + name;
    return text;
}

// What each path of a selection was taken for, under the rules of Open.
struct SelectionParts {
    // The members below describe single paths. They stay zero and empty when Analyse returns
    // early, so they must not be read as counts of a selection that was taken or lost files.
    Selection selection;
    int images = 0;
    int lights = 0;
    std::vector<std::string> ignored;
    std::vector<std::string> invalid;
};

SelectionParts Analyse(const std::vector<std::string>& paths, int width, int height, int minPairs,
                       int maxPairs) {
    SelectionParts parts;
    parts.selection = ClassifySelection(paths, width, height, minPairs, maxPairs);
    // A selection that is taken, or refused for its length, needs no account of its paths.
    if (!parts.selection.lostPaths.empty() ||
        (parts.selection.accepted && parts.selection.pairCount >= minPairs))
        return parts;
    // Each path alone, under the same rules, tells what it was taken for.
    for (const std::string& path : paths) {
        // The counts of a one-path selection serve as its verdict: an index out of range lifts
        // both above maxPairs, an image or light leaves a single 1, and anything else leaves both
        // at 0. Whether this small selection is accepted plays no part.
        const Selection one = ClassifySelection({path}, width, height, minPairs, maxPairs);
        if (one.imageCount > maxPairs || one.lightCount > maxPairs)
            parts.invalid.push_back(path);
        else if (one.imageCount == 1)
            ++parts.images;
        else if (one.lightCount == 1)
            ++parts.lights;
        else
            parts.ignored.push_back(path);
    }
    return parts;
}

std::string CountsSentence(const SelectionParts& parts, int minPairs, int maxPairs) {
    const std::string range = std::to_string(minPairs) + Tr("〜") + std::to_string(maxPairs);
    // The totals come from the single-path pass, because one bad index replaces the counts in
    // parts.selection with values far above maxPairs.
    std::string text = Tr("入力ファイルの組になりません。画像ファイル ") +
                       std::to_string(parts.images) + Tr(" 個、光源ファイル ") +
                       std::to_string(parts.lights) + Tr(" 個を認識しました");
    if (!parts.selection.accepted)
        return text + Tr("（どちらも ") + range + Tr(" 個で、同じ数でなければなりません）。");
    // Equal counts can still lack pairs. With 3 to 20 pairs allowed, images 0, 1, 2 and lights 1,
    // 2, 3 are accepted as three of each, yet just the indices 1 and 2 are complete.
    return text + Tr("が、番号のそろった画像と光源の組は ") +
           std::to_string(parts.selection.pairCount) + Tr(" 組だけです（") +
           std::to_string(minPairs) + Tr(" 組以上必要です）。");
}

std::string Names(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "" : ", ") + std::filesystem::path(path).filename().string();
    return text;
}

}  // namespace

std::string ExplainRejectedSelection(const std::vector<std::string>& paths, int width, int height,
                                     int minPairs, int maxPairs) {
    const SelectionParts parts = Analyse(paths, width, height, minPairs, maxPairs);
    const Selection& selection = parts.selection;
    // Tested before acceptance, because a selection can pass the counting rules and still have
    // overwritten entries, for instance when paths of no kind filled positions. The number given
    // is that of all paths, including those that took no position.
    if (!selection.lostPaths.empty())
        return TooManyFilesMessage(paths.size(), maxPairs) +
               Tr("。次のファイルが読まれずに残ります:") + Join(selection.lostPaths);
    if (selection.accepted && selection.pairCount >= minPairs) return {};
    std::string text = CountsSentence(parts, minPairs, maxPairs);
    // An image of the wrong height is listed here since its width was read as the index.
    if (!parts.invalid.empty())
        text += Tr("\n番号が 0〜") + std::to_string(maxPairs - 1) +
                Tr(" の範囲になく、選択全体を無効にするファイル（縦のサイズが ") +
                std::to_string(height) + Tr(" でない画像もこれに当たります）:") +
                Join(parts.invalid);
    if (!parts.ignored.empty())
        text += Tr("\n画像とも光源とも見なさなかったファイル:") + Join(parts.ignored);
    return text;
}

std::string RefusedSelectionLine(const std::vector<std::string>& paths, int width, int height,
                                 int minPairs, int maxPairs) {
    const SelectionParts parts = Analyse(paths, width, height, minPairs, maxPairs);
    // Acceptance and enough pairs settle it here; an accepted selection with overwritten entries
    // gives an empty line, unlike in ExplainRejectedSelection.
    if (parts.selection.accepted && parts.selection.pairCount >= minPairs) return {};
    // The files that decided it come first, by name, since a narrow window cuts the line's end.
    std::string line = Tr("開けませんでした: ");
    if (!parts.invalid.empty())
        line += Names(parts.invalid) + Tr(" が選択全体を無効にします（番号が 0〜") +
                std::to_string(maxPairs - 1) + Tr(" の範囲にないか、縦のサイズが ") +
                std::to_string(height) + Tr(" でない画像）。");
    if (!parts.ignored.empty())
        line += Names(parts.ignored) + Tr(" は画像とも光源とも見なしませんでした。");
    return line + CountsSentence(parts, minPairs, maxPairs);
}

}  // namespace tevra
