#include "batch/wide_method.h"

#include <cstdio>

#include "commands/command_runner.h"
#include "commands/robust_commands.h"
#include "robust/robust_model.h"
#include "robust/wide_refine.h"
#include "workspace/tevra_view.h"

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

}  // namespace

WideMethod::WideMethod(WideSet& set, bool leastSquares, int threads)
    : m_set(set), m_threads(threads) {
    m_parameters.leastSquares = leastSquares;
}

StageResult WideMethod::Estimate(CTevraView& view) {
    if (!m_parameters.leastSquares) {
        m_exponent =
            robust::WideShadingExponent(m_set.samples, m_set.mask, m_parameters, m_threads);
        robust::ApplyWideResponse(m_set.samples, m_set.mask, m_exponent, m_threads);
    }
    robust::EstimateWide(m_set.samples, m_set.mask, m_parameters, m_threads, m_normal, m_albedo);
    Fill(m_normal, m_albedo, m_set.mask, m_exponent, view.m_width, view.m_height, view.m_normal,
         view.m_albedo);
    char line[256];
    std::snprintf(line, sizeof line,
                  m_parameters.leastSquares
                      ? Tr("方法: 最小二乗（浮動小数点の %d 枚すべて、重み無し）\n")
                      : Tr("方法: ロバスト推定（浮動小数点の %d 枚すべて、陰影の指数 γ %.2f）\n"),
                  m_set.samples.n, m_exponent);
    StageResult result;
    result.lines = line;
    return result;
}

StageResult WideMethod::Refine(CTevraView& view) {
    StageResult result;
    result.iterations =
        robust::RefineWide(m_set.samples, m_set.mask, m_parameters, robust::WideRefineParameters{},
                           m_threads, m_normal, m_albedo);
    Fill(m_normal, m_albedo, m_set.mask, m_exponent, view.m_width, view.m_height, view.m_normalNew,
         view.m_albedoNew);
    result.lines = Tr(robust::kRefineMethodLine);
    return result;
}

void RunWideMethod(CTevraView& view, WideSet& set, Method method, bool refine, int threads) {
    WideMethod wide(set, method == Method::LeastSquares, threads);
    RunMethod(view, wide,
              refine && method != Method::LeastSquares ? Stages::Both : Stages::Estimate);
}

}  // namespace tevra::batch
