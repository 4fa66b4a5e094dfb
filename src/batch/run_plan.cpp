/*
 * Predicts the files a run reads and writes, and tests those lists against the file system without
 * creating or changing anything. RunInputs and RunOutputs build the lists from the options and the
 * loaded set; FindOverwrittenInput compares them, and CheckWritablePath takes one path at a time.
 * Both checks answer with a message, where an empty string means no objection. The output list
 * repeats the naming rules of the steps that write, so a change to a name or condition there has
 * to be made here as well.
 */
#include "batch/run_plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "basics/translation.h"
#include "commands/save_series.h"
#include "export/surface_export.h"
#include "io/formats/file_error.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

namespace {

namespace fs = std::filesystem;

std::string Join(const fs::path& folder, const std::string& name) {
    return (folder / name).string();
}

// Save's name of a picture with another extension: BASE-albedo-color.bmp to BASE-albedo-color.png.
std::string WithExtension(const std::string& name, const char* extension) {
    return fs::path(name).replace_extension(extension).string();
}

}  // namespace

std::vector<std::string> RunInputs(const Selection& selection, const BatchOptions& options) {
    std::vector<std::string> inputs;
    for (const SelectionEntry& entry : selection.entries)
        if (entry.kind != FILE_NONE) inputs.push_back(entry.path);
    // These paths are optional; an empty one means the option was not given.
    for (const std::string* path :
         {&options.accuracy.groundTruth, &options.accuracy.mask, &options.surface.maskFile})
        if (!path->empty()) inputs.push_back(*path);
    return inputs;
}

std::vector<std::string> RunOutputs(const CTevraView& view, const BatchOptions& options) {
    // Tells whether the run produces a result: ids from MODE_ALBEDO to MODE_NEEDLE, and
    // MODE_NORMAL, come without Iterate, and the remaining ids need it.
    const auto made = [&](int id) {
        const bool estimated =
            (id >= view.MODE_ALBEDO && id <= view.MODE_NEEDLE) || id == view.MODE_NORMAL;
        return estimated || options.iterate;
    };
    std::vector<std::string> outputs;
    const fs::path folder = options.outputFolder;
    for (const SaveStep& step : SaveSeriesSteps(view))
        if (made(step.resultId)) outputs.push_back(Join(folder, step.request.proposedName));

    const std::string& base = view.m_baseName;
    // The error pictures need a ground truth to compare with, and the second one also needs the
    // refined result.
    if (!options.accuracy.groundTruth.empty() && options.accuracy.errorPictures) {
        outputs.push_back(Join(folder, base + "-error.bmp"));
        if (options.iterate) outputs.push_back(Join(folder, base + "-errornew.bmp"));
    }

    if (!options.exportChoice.folder.empty()) {
        const fs::path exports = options.exportChoice.folder;
        // With base "cat" the empty variant gives cat-normal.png and its three companions; with
        // Iterate, "-new" adds cat-new-normal.png and so on, eight names in total.
        for (const char* variant : {"", "-new"}) {
            if (*variant != '\0' && !options.iterate) continue;
            for (const char* tail : {"-normal.png", "-normal.tif", "-albedo.png", "-albedo.tif"})
                outputs.push_back(Join(exports, base + variant + tail));
        }
        // The pictures are the colour pictures and renderings of the Save series, as PNG.
        for (const SaveStep& step : SaveSeriesSteps(view))
            if (step.kind == SaveStep::Kind::Picture && step.colorDisplay && made(step.resultId))
                outputs.push_back(Join(exports, WithExtension(step.request.proposedName, ".png")));
    }

    const SurfaceStepOptions& surface = options.surface;
    if (surface.Wanted()) {
        surface::SurfaceOptions paths;
        // Same order as in RunSurfaceStep: default names first, then the paths given one by one on
        // top, so that the list names the files that step will write.
        if (surface.all)
            surface::SetDefaultSurfacePaths(options.outputFolder, base, options.iterate, paths);
        // A path given on its own replaces the default name.
        if (!surface.heightTiff.empty()) paths.heightTiff = surface.heightTiff;
        if (!surface.heightPreview.empty()) paths.heightPreview = surface.heightPreview;
        if (!surface.mesh.empty()) paths.mesh = surface.mesh;
        for (const std::string* path : {&paths.heightTiff, &paths.heightPreview, &paths.mesh})
            if (!path->empty()) outputs.push_back(*path);
    }
    return outputs;
}

std::string FindOverwrittenInput(const std::vector<std::string>& inputs,
                                 const std::vector<std::string>& outputs) {
    for (const std::string& output : outputs) {
        struct stat written {};
        // stat follows symbolic links, so a link is compared by the file it leads to.
        if (::stat(output.c_str(), &written) != 0) continue;  // a new file replaces no input
        for (const std::string& input : inputs) {
            struct stat read {};
            // An input that cannot be examined has no identity to compare, so it raises no message
            // here.
            if (::stat(input.c_str(), &read) != 0) continue;
            // Both numbers are needed, because an inode number is unique only within its own
            // device.
            if (read.st_dev == written.st_dev && read.st_ino == written.st_ino)
                return Tr("入力ファイル「") + input + Tr("」は、この実行が書き出すファイル「") +
                       output + Tr("」と同じファイルです（読む前に置き換えられてしまいます）");
        }
    }
    return {};
}

std::string CheckWritablePath(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error))
        return Tr("「") + path + Tr("」に書き出せません: フォルダーです");
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "out.png" has no parent part and lands in the current folder.
    if (folder.empty()) folder = ".";
    int cause = 0;
    if (!fs::is_directory(folder, error))
        cause = error ? error.value() : ENOTDIR;
    else if (::access(folder.c_str(), W_OK | X_OK) != 0)
        cause = errno;
    if (cause == 0) return {};
    return Tr("「") + path + Tr("」に書き出せません: フォルダー「") + folder.string() + Tr("」（") +
           SystemErrorText(cause) + Tr("）");
}

}  // namespace tevra::batch
