#include "batch/wide_method.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "commands/compute_command.h"
#include "commands/robust_commands.h"
#include "robust/robust_model.h"
#include "robust/wide_estimate.h"
#include "robust/wide_refine.h"

namespace tevra::batch {

namespace {

// The maps as the workspace holds them: [x][y], albedo stored as Compute's (robust_model.h).
void Fill(const std::vector<Vec3>& normal, const std::vector<Vec3>& albedo,
          const std::vector<std::uint8_t>& mask, double exponent, int width, int height,
          Vec3Map& normals, Vec3Map& albedos) {
    const robust::Response response(exponent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * width + x;
            const bool outside = !mask.empty() && mask[p] == 0;
            normals[x][y] = normal[p];
            for (int c = 0; c < 3; ++c)
                albedos[x][y][c] =
                    outside ? 0.0 : robust::StoredAlbedo(response.ToStored(albedo[p][c]));
        }
}

void SetReady(CTevraView& view, std::initializer_list<int> modes) {
    for (const int id : modes) view.m_modeReady[static_cast<std::size_t>(id)] = 1;
}

}  // namespace

void RunWideMethod(CTevraView& view, WideSet& set, Method method, bool refine, int threads,
                   WindowLayer& window) {
    const auto start = static_cast<std::int64_t>(std::time(nullptr));
    const auto tick = std::chrono::steady_clock::now();
    robust::WideParameters parameters;
    parameters.leastSquares = method == Method::LeastSquares;
    double exponent = 1.0;
    if (!parameters.leastSquares) {
        exponent = robust::WideShadingExponent(set.samples, set.mask, parameters, threads);
        robust::ApplyWideResponse(set.samples, set.mask, exponent, threads);
    }
    std::vector<Vec3> normal, albedo;
    robust::EstimateWide(set.samples, set.mask, parameters, threads, normal, albedo);
    const int w = view.m_width, h = view.m_height;
    Fill(normal, albedo, set.mask, exponent, w, h, view.m_normal, view.m_albedo);
    SetReady(view, {view.MODE_ALBEDO, view.MODE_ZENITH, view.MODE_AZIMUTH, view.MODE_NEEDLE,
                    view.MODE_NORMAL});
    view.m_displayMode = view.MODE_ALBEDO;
    char line[256];
    std::snprintf(line, sizeof line,
                  parameters.leastSquares
                      ? Tr("方法: 最小二乗（浮動小数点の %d 枚すべて、重み無し）\n")
                      : Tr("方法: ロバスト推定（浮動小数点の %d 枚すべて、陰影の指数 γ %.2f）\n"),
                  set.samples.n, exponent);
    std::string report = line;
    if (refine && !parameters.leastSquares) {
        const int sweeps =
            robust::RefineWide(set.samples, set.mask, parameters, robust::WideRefineParameters{},
                               threads, normal, albedo);
        Fill(normal, albedo, set.mask, exponent, w, h, view.m_normalNew, view.m_albedoNew);
        SetReady(view, {view.MODE_ALBEDO_NEW, view.MODE_ZENITH_NEW, view.MODE_AZIMUTH_NEW,
                        view.MODE_NEEDLE_NEW, view.MODE_NORMAL_NEW});
        view.m_displayMode = view.MODE_ALBEDO_NEW;
        std::snprintf(line, sizeof line, Tr("反復回数: %d \n"), sweeps);
        report += Tr(robust::kRefineMethodLine) + std::string(line);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - tick);
    window.ShowMessage(FormatCompletionReport(start, static_cast<std::int64_t>(std::time(nullptr)),
                                              static_cast<std::uint32_t>(elapsed.count())) +
                           report,
                       MessageKind::Report);
}

}  // namespace tevra::batch
