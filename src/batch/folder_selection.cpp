/*
 * Flattens the arguments into one file list, going through them in order: a plain argument is
 * passed on, while a folder is listed one level deep and sorted into image and light files, masks
 * and true normals. Masks and true normals are counted per folder before one is taken or a warning
 * is written, so files of two folders never add up to an ambiguity.
 */
#include "batch/folder_selection.h"

#include <algorithm>
#include <filesystem>

#include "basics/translation.h"

namespace tevra::batch {

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

ExpandedSelection ExpandFolderArguments(const std::vector<std::string>& arguments) {
    ExpandedSelection selection;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // A path that cannot be examined also counts as no folder and stays in the list.
        if (!fs::is_directory(argument, error)) {
            selection.files.push_back(argument);
            continue;
        }
        std::vector<std::string> files, masks, truths;
        for (const fs::directory_entry& entry : fs::directory_iterator(argument, error)) {
            std::error_code ignored;
            if (!entry.is_regular_file(ignored)) continue;
            const std::string name = entry.path().filename().string();
            const std::string path = entry.path().string();
            if (EndsWith(name, ".uchar.img.tev") || EndsWith(name, ".light.tev"))
                files.push_back(path);
            else if (EndsWith(name, ".uchar") && name.find(".mask.") != std::string::npos)
                masks.push_back(path);
            else if (EndsWith(name, ".gtnormal.tev"))
                truths.push_back(path);
        }
        // Directory order is unspecified, so sorting makes the list repeatable. Paths compare as
        // text: "a.10" comes before "a.2".
        std::sort(files.begin(), files.end());
        selection.files.insert(selection.files.end(), files.begin(), files.end());
        if (selection.groundTruth.empty() && truths.size() == 1) selection.groundTruth = truths[0];
        if (selection.mask.empty() && masks.size() == 1) selection.mask = masks[0];
        if (truths.size() > 1)
            selection.ambiguous.push_back(
                FillIn(Tr("フォルダー「%s」には真の法線ファイルが %s 個あるので、誤差はどれでも"
                          "測りません（--ground-truth で選んでください）"),
                       {argument, std::to_string(truths.size())}));
        if (masks.size() > 1)
            selection.ambiguous.push_back(
                FillIn(Tr("フォルダー「%s」にはマスクファイルが %s 個あるので、どれも使いません"
                          "（--mask で選んでください）"),
                       {argument, std::to_string(masks.size())}));
    }
    return selection;
}

}  // namespace tevra::batch
