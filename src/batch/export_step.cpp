/*
 * Prepares the export folder and writes the results into it for 3D tools. An empty folder name
 * means no export was asked for and counts as success. RunExport checks the folder again before it
 * reads the geometry and mask and writes; a FileError from any of these is printed and gives
 * false.
 */
#include "batch/export_step.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "basics/translation.h"
#include "batch/batch_window.h"
#include "batch/created_folders.h"
#include "commands/export.h"
#include "io/codecs/source_geometry.h"
#include "io/formats/file_error.h"
#include "io/formats/mask_file.h"

namespace tevra::batch {

bool PrepareExportFolder(BatchWindow& window, const ExportChoice& choice, CreatedFolders* created) {
    if (choice.folder.empty()) return true;
    std::error_code error;
    // The result of Create is not needed, as both branches leave their cause in error.
    if (created != nullptr)
        created->Create(choice.folder, error);
    else
        std::filesystem::create_directories(choice.folder, error);
    // The first cause found is kept, and each later check runs only while it is still 0.
    int cause = error ? error.value() : 0;
    if (cause == 0 && !std::filesystem::is_directory(choice.folder, error))
        cause = static_cast<int>(std::errc::not_a_directory);
    // Making files in a folder takes both write and search permission.
    if (cause == 0 && access(choice.folder.c_str(), W_OK | X_OK) != 0) cause = errno;
    if (cause == 0) return true;
    window.PrintError(Tr("書き出しフォルダー「") + choice.folder + Tr("」を用意できません: ") +
                      SystemErrorText(cause));
    return false;
}

bool RunExport(CTevraView& view, const ExportChoice& choice, BatchWindow& window, std::ostream& out,
               bool quiet) {
    if (choice.folder.empty()) return true;
    if (!PrepareExportFolder(window, choice)) return false;
    exporting::ExportOptions options;
    // Any value other than "up" selects Down.
    options.normalY =
        choice.normalY == "up" ? exporting::NormalYAxis::Up : exporting::NormalYAxis::Down;
    std::vector<std::string> written;
    try {
        options.geometry = imageio::FindSourceGeometry(choice.setFolder, view.m_baseName);
        if (!choice.mask.empty())
            options.mask = ReadMaskBytes(choice.mask, view.m_width, view.m_height);
        written = exporting::ExportResults(view, choice.folder, options);
    } catch (const FileError& failure) {
        window.PrintError(failure.what());
        return false;
    }
    if (!quiet) {
        if (options.geometry)
            out << Tr("写真の大きさ ") << options.geometry->sourceWidth << Tr("×")
                << options.geometry->sourceHeight << Tr(" に戻して書き出しました\n");
        out << Tr("3D ツール用に書き出したファイル: ") << written.size() << Tr(" 個\n");
        for (const std::string& path : written) {
            std::error_code error;
            const auto size = std::filesystem::file_size(path, error);
            // A file whose size cannot be read is still listed, with size 0.
            out << path << '\t' << (error ? 0 : size) << '\n';
        }
        out.flush();
    }
    return true;
}

}  // namespace tevra::batch
