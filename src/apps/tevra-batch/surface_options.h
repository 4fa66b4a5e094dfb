// The command-line options of the surface step (CLI11), for the batch tool's main.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/surface_step.h"
#include "surface/mesh.h"
#include "workspace/translation.h"

namespace tevra::batch {

inline void AddSurfaceOptions(CLI::App& app, SurfaceStepOptions& options) {
    const char* group = Tr("高さマップとメッシュ");
    app.add_flag("--surface", options.all,
                 Tr("高さマップ（BASE-height.tif、BASE-height.png）とメッシュ（BASE-mesh.ply）を"
                    "出力フォルダーに書き出します（反復計算の結果は BASE-new-…）"))
        ->group(group);
    app.add_option("--height", options.heightTiff,
                   Tr("高さマップを 32 ビット浮動小数点 TIFF で書き出すパス"))
        ->group(group);
    app.add_option("--height-preview", options.heightPreview,
                   Tr("高さマップの 16 ビット PNG プレビューを書き出すパス"))
        ->group(group);
    app.add_option("--mesh", options.mesh, Tr("色付きメッシュを PLY（バイナリ）で書き出すパス"))
        ->group(group);
    app.add_option("--integrator", options.integrator,
                   Tr("積分の方法: poisson（物体の領域だけで最小二乗、既定）または fc"
                      "（Frankot–Chellappa、画面全体をフーリエ変換で）"))
        ->check(CLI::IsMember({"fc", "poisson"}))
        ->capture_default_str()
        ->group(group);
    app.add_option("--pixel-scale", options.pixelScale, Tr("メッシュでの 1 画素の大きさ"))
        ->check(CLI::Range(0.0, tevra::surface::kMaxPixelScale) & CLI::PositiveNumber)
        ->capture_default_str()
        ->group(group);
    app.add_option("--surface-mask", options.maskFile,
                   Tr("物体の領域を決めるマスクファイル（1 画素 1 バイト、0 以外が物体）。"
                      "無ければアルベドが 0 でない画素"))
        ->group(group);
}

}  // namespace tevra::batch
