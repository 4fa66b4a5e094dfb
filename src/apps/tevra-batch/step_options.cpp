#include "apps/tevra-batch/step_options.h"

#include "basics/translation.h"
#include "surface/mesh.h"

namespace tevra::apps {

void AddExportOptions(CLI::App& app, batch::ExportChoice& choice) {
    app.add_option("--export", choice.folder,
                   Tr("3D ツール用にも書き出すフォルダー: 法線マップ（16 ビット PNG、32 "
                      "ビット浮動小数点 TIFF と OpenEXR）、アルベド（16 ビット PNG、TIFF と "
                      "OpenEXR）、画像とレンダリング（PNG）"))
        ->type_name("DIR");
    app.add_option("--normal-y", choice.normalY,
                   Tr("書き出す法線の y の向き: down（Tevra と DirectX 系のツール）または "
                      "up（OpenGL 系: Blender、Unity など）"))
        ->check(CLI::IsMember({"down", "up"}))
        ->capture_default_str();
}

void AddSurfaceOptions(CLI::App& app, batch::SurfaceStepOptions& options) {
    const char* group = Tr("高さマップとメッシュ");
    app.add_flag("--surface", options.all,
                 Tr("高さマップ（BASE-height.tif、BASE-height.png）とメッシュ（BASE-mesh.ply）を"
                    "出力フォルダーに書き出します（反復計算の結果は BASE-new-…）"))
        ->group(group);
    app.add_option("--height", options.heightTiff,
                   Tr("高さマップを 32 ビット浮動小数点 TIFF で書き出すパス"))
        ->type_name("FILE")
        ->group(group);
    app.add_option("--height-preview", options.heightPreview,
                   Tr("高さマップの 16 ビット PNG プレビューを書き出すパス"))
        ->type_name("FILE")
        ->group(group);
    app.add_option("--mesh", options.mesh, Tr("色付きメッシュを PLY（バイナリ）で書き出すパス"))
        ->type_name("FILE")
        ->group(group);
    app.add_option("--integrator", options.integrator,
                   Tr("積分の方法: poisson（物体の領域だけで最小二乗）または "
                      "fc（Frankot–Chellappa、画面全体をフーリエ変換で）"))
        ->check(CLI::IsMember({"fc", "poisson"}))
        ->capture_default_str()
        ->group(group);
    app.add_option("--pixel-scale", options.pixelScale, Tr("メッシュでの 1 画素の大きさ"))
        ->check(CLI::Range(0.0, surface::kMaxPixelScale) & CLI::PositiveNumber)
        ->capture_default_str()
        ->group(group);
    app.add_option("--surface-mask", options.maskFile,
                   Tr("物体の領域を決めるマスクファイル（1 画素 1 バイト、0 以外が物体）。"
                      "無ければアルベドが 0 でない画素"))
        ->type_name("FILE")
        ->group(group);
}

void AddConfidenceOptions(CLI::App& app, batch::ConfidenceChoice& choice) {
    app.add_flag("--confidence", choice.wanted,
                 Tr("法線の信頼度（画素ごとの予想される角度誤差、度）を BASE-confidence.tif（32 "
                    "ビット浮動小数点）と BASE-confidence.png（誤差の画像と同じ色、凡例はテキスト"
                    "情報）に、更新された法線は BASE-new-confidence.* に書き出します（--export "
                    "でも書き出します）"));
}

}  // namespace tevra::apps
