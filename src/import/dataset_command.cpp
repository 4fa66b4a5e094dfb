#include "import/dataset_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "basics/translation.h"
#include "import/dataset_layout.h"
#include "import/import_error.h"
#include "import/light_selection.h"
#include "import/sphere_calibration.h"
#include "io/formats/atomic_file.h"
#include "io/formats/file_error.h"

namespace tevra::import {

namespace {

template <class T>
std::vector<T> Pick(const std::vector<T>& values, const std::vector<int>& chosen,
                    std::size_t total) {
    // A list of another length is left for the count check to report.
    if (values.size() != total) return values;
    std::vector<T> picked;
    for (int i : chosen) picked.push_back(values[static_cast<std::size_t>(i)]);
    return picked;
}

std::string Direction(const Vec3& l) {
    char text[96];
    std::snprintf(text, sizeof text, "%.6f %.6f %.6f", l[0], l[1], l[2]);
    return text;
}

}  // namespace

void ApplyDatasetOptions(const DatasetOptions& o, bool lightsGiven, ImportRequest& request,
                         std::ostream& out, std::ostream& err, bool quiet) {
    // Data sets publish their truth y up, also one given with --ground-truth beside --dataset;
    // other files are y down unless --gt-y says otherwise (as --help says).
    bool truthYUp = !o.dataset.empty();
    if (!o.dataset.empty()) {
        if (!request.images.empty())
            throw ImportError(Tr("--dataset を使うときは画像を並べないでください"));
        const DatasetLayout set = ReadDatasetLayout(o.dataset);
        request.images = set.images;
        if (!lightsGiven) {
            request.lights = set.lights;
            request.folding.flipY = !request.folding.flipY;
        } else if (request.lights.size() != set.images.size()) {
            throw ImportError(Tr("--lights の光源方向 ") + std::to_string(request.lights.size()) +
                              Tr(" 個とデータセットの画像 ") + std::to_string(set.images.size()) +
                              Tr(" 枚の数が合いません"));
        }
        if (request.channelIntensities.empty() && request.folding.intensities.empty())
            request.channelIntensities = set.intensities;
        request.readFiles.insert(request.readFiles.end(), set.readFiles.begin(),
                                 set.readFiles.end());
        request.mask = set.mask;
        request.groundTruth = set.groundTruth;
        request.groundTruthVariable = set.groundTruthVariable;
        if (!quiet)
            out << Tr("データセット（") << set.kind << Tr("）: 画像 ") << set.images.size()
                << Tr(" 枚") << (set.mask.empty() ? "" : Tr("、マスク"))
                << (set.groundTruth.empty() ? "" : Tr("、真の法線"))
                << (set.intensities.empty() ? "" : Tr("、色ごとの光源の強さ")) << "\n";
        if (set.groundTruth.empty() && o.groundTruth.empty() && !set.missingTruth.empty())
            out << Tr("真の法線はありません（") << set.missingTruth << Tr("）\n");
    }
    if (!o.mask.empty()) request.mask = o.mask;
    if (!o.groundTruth.empty()) request.groundTruth = o.groundTruth;
    if (!o.groundTruthY.empty()) truthYUp = o.groundTruthY == "up";
    request.groundTruthYUp = truthYUp;
    if (!ParseFrameSize(o.size, request.size))
        throw ImportError(
            Tr("--size は native または 幅x高さ（例 640x480）で指定してください（「") + o.size +
            Tr("」）"));

    if (o.select > 0) {
        if (request.lights.size() != request.images.size())
            throw ImportError(Tr("光源方向が ") + std::to_string(request.lights.size()) +
                              Tr(" 個ありますが、画像は ") + std::to_string(request.images.size()) +
                              Tr(" 枚です（1 枚に 1 つの光源方向が必要です）"));
        const std::vector<int> chosen = SelectSpreadLights(request.lights, o.select);
        if (!quiet) {
            out << Tr("選んだ画像 ") << chosen.size() << Tr(" 枚（") << request.images.size()
                << Tr(" 枚から）:\n");
            for (std::size_t k = 0; k < chosen.size(); ++k)
                out << "  " << k << "\t" << request.images[static_cast<std::size_t>(chosen[k])]
                    << "\n";
        }
        for (std::size_t k = 0; k < chosen.size(); ++k)
            if (!(request.lights[static_cast<std::size_t>(chosen[k])][2] > 0.0))
                err << Tr("tevra-import: 警告: --select が選んだ「")
                    << request.images[static_cast<std::size_t>(chosen[k])]
                    << Tr("」の光源はカメラの方を向いていません（z が 0 以下）\n");
        const std::size_t total = request.images.size();
        request.images = Pick(request.images, chosen, total);
        request.lights = Pick(request.lights, chosen, total);
        request.channelIntensities = Pick(request.channelIntensities, chosen, total);
        request.folding.intensities = Pick(request.folding.intensities, chosen, total);
    }
}

void RunSphereCalibration(const DatasetOptions& o, std::ostream& out, std::ostream& err,
                          bool quiet) {
    if (o.sphereMask.empty() || o.sphereLights.empty())
        throw ImportError(Tr("--calibrate-sphere には --sphere-mask と --out-lights が必要です"));
    std::vector<std::string> images = o.sphereImages;
    if (images.size() == 1 && std::filesystem::path(images[0]).extension() == ".txt")
        images = ReadImageList(images[0]);
    std::vector<std::string> inputs = images;
    inputs.insert(inputs.end(), {o.sphereImages[0], o.sphereMask});
    CheckInputsKept(inputs, {o.sphereLights});
    const std::vector<Highlight> found = CalibrateFromSphere(images, o.sphereMask);
    std::string text =
        "# light directions from a mirror sphere: x right, y down, z toward the camera\n";
    for (std::size_t i = 0; i < found.size(); ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", found[i].light[0],
                      found[i].light[1], found[i].light[2]);
        text += line;
        if (!(found[i].light[2] > 0.0))
            err << Tr("tevra-import: 警告: 「") << images[i]
                << Tr("」の光源は球の後ろから照らしています（z が 0 "
                      "以下。光点が縁にあるか、マスクが"
                      "球ではありません）\n");
        if (!quiet) {
            char spot[64];
            std::snprintf(spot, sizeof spot, "(%.1f, %.1f)", found[i].x, found[i].y);
            out << images[i] << Tr("\t光点 ") << spot << Tr("\t光源 ") << Direction(found[i].light)
                << "\n";
        }
    }
    // The folder is made as -o makes the set's.
    const std::filesystem::path folder = std::filesystem::path(o.sphereLights).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error)
        throw FileError(folder.string(),
                        Tr("フォルダーを作れません（") + SystemErrorText(error.value()) + Tr("）"));
    WriteWholeFile(o.sphereLights, text.data(), text.size(), LinkAtName::kReplace);
    if (!quiet)
        out << Tr("光源方向 ") << found.size() << Tr(" 個を書き出しました: ") << o.sphereLights
            << "\n";
}

}  // namespace tevra::import
