/*
 * Builds a set of float pictures in memory from an import request and writes it to its folder.
 * ImportFloatSet lets PlaceSet do the geometry and the light handling and narrows each finished
 * frame to floats. WriteFloatImport then stages every output file, commits them together at the
 * end and clears away files of an earlier set under the same prefix. The order of staging,
 * committing and removing matters: old files go only once the new ones are in place.
 */
#include "import/float_import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "basics/translation.h"
#include "io/codecs/source_geometry.h"
#include "io/formats/atomic_file.h"
#include "io/formats/file_error.h"
#include "io/formats/light_file.h"
#include "io/formats/normal_file.h"

namespace tevra::import {

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& tail) {
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than its tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A file of a set under some prefix, by what follows "PREFIX.".
bool IsSetFile(const std::string& rest) {
    // For the prefix cat, the file cat.mask.640.480.uchar arrives here as mask.640.480.uchar.
    if (rest.rfind("mask.", 0) == 0) return EndsWith(rest, ".uchar");
    // The other files of a set have a number right after the prefix, a picture index or the width.
    // Demanding a digit keeps a file such as cat.notes.light.tev out of the removal.
    if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return false;
    return EndsWith(rest, ".uchar.img.tev") || EndsWith(rest, kFloatPictureSuffix) ||
           EndsWith(rest, ".light.tev") || EndsWith(rest, ".gtnormal.tev");
}

}  // namespace

FloatImport ImportFloatSet(const ImportRequest& request) {
    FloatImport result;
    FloatSet& set = result.set;
    // Sized before the placing starts, because the callback stores each picture by its index k.
    set.pictures.resize(request.images.size());
    // Each picture becomes floats as soon as it is placed: the doubles of all of them together
    // would take twice the memory of the set.
    result.placed =
        PlaceSet(request, kFloatSetMaxLights, sizeof(float), [&](std::size_t k, Frame&& frame) {
            std::vector<float>& picture = set.pictures[k];
            picture.resize(frame.rgb.size());
            // Negative values become 0, and so does a value that is not a number, because std::max
            // returns its first argument when the comparison fails.
            for (std::size_t v = 0; v < picture.size(); ++v)
                picture[v] = static_cast<float>(std::max(0.0, frame.rgb[v]));
            frame.rgb = {};
        });
    const PlacedSet& placed = result.placed;
    set.width = placed.placement.frameWidth;
    set.height = placed.placement.frameHeight;
    set.lights = placed.lights;
    set.mask = placed.mask;
    // The truth comes as a flat list of three values a pixel and is regrouped into one vector a
    // pixel; without a truth the set's stays empty, which the writer takes as no file to write.
    if (!placed.truth.empty()) {
        set.truth.resize(placed.truth.size() / 3);
        for (std::size_t p = 0; p < set.truth.size(); ++p)
            for (int c = 0; c < 3; ++c) set.truth[p][c] = placed.truth[p * 3 + c];
    }
    return result;
}

// Deletes the files in base's folder that look like part of a set with this prefix and are not in
// kept, and returns their paths. Only file names are compared, so kept must hold files of that
// same folder.
std::vector<std::string> RemoveOtherFiles(const std::string& base,
                                          const std::vector<std::string>& kept) {
    const fs::path folder =
        fs::path(base).parent_path().empty() ? fs::path(".") : fs::path(base).parent_path();
    // The dot ends the prefix, so that cleaning up cat leaves the files of cat2 alone.
    const std::string start = fs::path(base).filename().string() + ".";
    std::vector<std::string> keptNames;
    for (const std::string& path : kept) keptNames.push_back(fs::path(path).filename().string());
    std::vector<std::string> removed;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) != 0 || !IsSetFile(name.substr(start.size()))) continue;
        if (std::find(keptNames.begin(), keptNames.end(), name) != keptNames.end()) continue;
        // Folders and other special entries stay even when their name fits. A file is reported
        // only when it was really deleted; one that cannot be deleted is passed over without an
        // error.
        if (entry.is_regular_file(ignored) && fs::remove(entry.path(), ignored))
            removed.push_back(entry.path().string());
    }
    // Makes the report independent of the directory's own order.
    std::sort(removed.begin(), removed.end());
    return removed;
}

ImportResult WriteFloatImport(const ImportRequest& request, const FloatImport& imported) {
    const FloatSet& set = imported.set;
    ImportResult result;
    result.lights = set.lights;
    result.sourceWidth = imported.placed.sourceWidth;
    result.sourceHeight = imported.placed.sourceHeight;
    result.placement = imported.placed.placement;
    result.warnings = imported.placed.warnings;
    std::error_code error;
    // The folder has to exist before the lock on it can be taken; one that is already there is no
    // error.
    fs::create_directories(request.folder, error);
    if (error)
        throw FileError(request.folder,
                        Tr("フォルダーを作れません（") + SystemErrorText(error.value()) + Tr("）"));
    // Held until the function returns, so the staging, the commits and the removal all fall under
    // one lock. The writers are declared later and are therefore destroyed before it is released,
    // also when something throws.
    const SetFolderLock lock(request.folder);
    const std::string base = (fs::path(request.folder) / request.prefix).string();
    const std::string size = std::to_string(set.width) + "." + std::to_string(set.height);
    const std::size_t pixels = static_cast<std::size_t>(set.width) * set.height;
    // Staged one file at a time (a set of many pictures would not fit twice in memory), renamed
    // over the targets only when every file is whole.
    std::vector<std::unique_ptr<AtomicFileWriter>> pending;
    const auto stage = [&pending](const std::string& path, const std::vector<std::uint8_t>& data) {
        // A link planted at an output name is replaced, never written through.
        pending.push_back(std::make_unique<AtomicFileWriter>(path, LinkAtName::kReplace));
        pending.back()->Write(data.data(), data.size());
    };
    // A picture and its light share the index i in their names, which is what pairs them on disk.
    for (int i = 0; i < set.Count(); ++i) {
        result.imageFiles.push_back(FloatPictureName(base, i, set.width, set.height));
        stage(result.imageFiles.back(),
              EncodeFloatPicture(set.pictures[static_cast<std::size_t>(i)].data(), pixels));
        result.lightFiles.push_back(base + "." + std::to_string(i) + ".light.tev");
        const std::string text = FormatLightFile(set.lights[static_cast<std::size_t>(i)]);
        stage(result.lightFiles.back(), std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    if (!set.mask.empty()) {
        result.maskFile = base + ".mask." + size + ".uchar";
        stage(result.maskFile, set.mask);
    }
    if (!set.truth.empty()) {
        result.groundTruthFile = base + "." + size + ".gtnormal.tev";
        stage(result.groundTruthFile, EncodeNormalPixels(set.truth));
    }
    result.placementFile =
        (fs::path(request.folder) / imageio::PlacementFileName(request.prefix)).string();
    const std::string placement = PlacementText(imported.placed, request.images);
    stage(result.placementFile, std::vector<std::uint8_t>(placement.begin(), placement.end()));
    // Reached only when every file was staged without an exception; until then the targets still
    // hold the earlier set.
    for (const auto& writer : pending) writer->Commit();

    // Comes after the commits, so a failed import deletes nothing. When 8 pictures replace an
    // earlier 12, the pictures and lights numbered 8 to 11 are not in kept and are removed.
    std::vector<std::string> kept = result.imageFiles;
    kept.insert(kept.end(), result.lightFiles.begin(), result.lightFiles.end());
    for (const std::string* file : {&result.maskFile, &result.groundTruthFile})
        if (!file->empty()) kept.push_back(*file);
    result.removedFiles = RemoveOtherFiles(base, kept);
    return result;
}

}  // namespace tevra::import
