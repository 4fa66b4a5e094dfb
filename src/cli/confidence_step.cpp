#include "cli/confidence_step.h"

#include <cstdio>

#include "cli/batch_window.h"
#include "confidence/confidence_files.h"
#include "confidence/confidence_model.h"
#include "confidence/confidence_placement.h"
#include "confidence/light_check.h"
#include "files/file_error.h"
#include "files/mask_file.h"
#include "workspace/translation.h"

namespace tevra::batch {

namespace {

std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", share * 100.0);
    return text;
}

std::vector<double> MapWithSummary(const CTevraView& view, NormalSet which,
                                   const std::vector<std::uint8_t>& inside, std::ostream& out,
                                   bool quiet) {
    const std::vector<PixelEvidence> evidence = GatherEvidence(view, which, view.m_threadCount);
    std::vector<double> expected(evidence.size());
    for (std::size_t i = 0; i < evidence.size(); ++i)
        expected[i] = ExpectedErrorDegrees(evidence[i], DefaultCoefficients(which));
    if (!quiet) {
        const ConfidenceSummary s = SummariseConfidence(expected, evidence, inside);
        out << (which == NormalSet::Estimated ? Tr("信頼度（推定された法線）: 予想誤差 1° 未満 ")
                                              : Tr("信頼度（更新された法線）: 予想誤差 1° 未満 "))
            << Percent(s.below1) << Tr(" %、2° 未満 ") << Percent(s.below2) << Tr(" %、5° 未満 ")
            << Percent(s.below5) << Tr(" %（物体の画素 ") << s.pixels << Tr("）\n");
        out.flush();
    }
    return expected;
}

}  // namespace

void PrintLightSetCheck(const CTevraView& view, std::ostream& out, bool quiet) {
    if (quiet) return;
    out << FormatLightSetCheck(
        CheckLightSet(view.m_lights.data(), view.m_pairCount, view.m_epsilon));
    out.flush();
}

ConfidenceMaps ComputeConfidenceStep(const CTevraView& view, bool wanted,
                                     const std::string& maskPath, std::ostream& out, bool quiet) {
    ConfidenceMaps maps;
    if (!wanted) return maps;
    const std::vector<std::uint8_t> inside =
        maskPath.empty() ? std::vector<std::uint8_t>{}
                         : ReadMaskBytes(maskPath, view.m_width, view.m_height);
    if (view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL)])
        maps.estimated = MapWithSummary(view, NormalSet::Estimated, inside, out, quiet);
    if (view.m_modeReady[static_cast<std::size_t>(view.MODE_NORMAL_NEW)])
        maps.updated = MapWithSummary(view, NormalSet::Updated, inside, out, quiet);
    return maps;
}

bool WriteConfidenceStep(const CTevraView& view, const ConfidenceMaps& maps,
                         const std::string& folder, double errorScaleDegrees, BatchWindow& window,
                         std::vector<std::string>& written, const std::string& setFolder) {
    try {
        const auto placement = ConfidencePlacement(setFolder, view.m_baseName);
        for (const NormalSet which : {NormalSet::Estimated, NormalSet::Updated}) {
            const auto& map = which == NormalSet::Estimated ? maps.estimated : maps.updated;
            if (map.empty()) continue;
            const auto paths =
                WriteConfidenceFiles(map, view.m_width, view.m_height, folder, view.m_baseName,
                                     which, errorScaleDegrees, placement);
            written.insert(written.end(), paths.begin(), paths.end());
        }
    } catch (const FileError& failure) {
        window.PrintError(failure.what());
        return false;
    }
    return true;
}

}  // namespace tevra::batch
