#include "apps/tevra-import/dataset_options.h"

#include "basics/translation.h"
#include "io/formats/float_set.h"

namespace tevra::apps {

CLI::Option* AddDatasetOptions(CLI::App& app, import::DatasetOptions& o) {
    app.add_option(
           "--dataset", o.dataset,
           Tr("データセット: filenames.txt、light_directions.txt、light_intensities.txt、"
              "mask.png、Normal_gt.mat のあるフォルダー（DiLiGenT 形式）、または画像の一覧"
              "ファイル（1 行目が枚数。横に lights.txt、OBJ/OBJ.mask.tga）。光源の y は上向き"
              "として読みます"))
        ->type_name("PATH");
    app.add_option("--select", o.select,
                   Tr("よく散らばった K 個の光源だけを使います（視線に最も近い光源から始め、選んだ"
                      "光源との最小の角が最も大きい光源を順に加えます）"))
        ->check(CLI::Range(3, kFloatSetMaxLights))
        ->default_str("");
    app.add_option("--mask", o.mask, Tr("物体のマスク画像（どの形式でも。0 以外が内側）"))
        ->type_name("FILE");
    app.add_option("--ground-truth", o.groundTruth,
                   Tr("真の法線（.mat、.npy、浮動小数点 TIFF、16 ビット法線 PNG、法線ファイル）。"
                      "画像と同じ配置で PREFIX.W.H.gtnormal.tev に書き出します"))
        ->type_name("FILE");
    app.add_option(
           "--gt-y", o.groundTruthY,
           Tr("真の法線の y の向き: up または down（既定: データセットは up、ほかは down）"))
        ->check(CLI::IsMember({"up", "down"}));
    CLI::Option* size =
        app.add_option("--size", o.size,
                       Tr("セットの大きさ: "
                          "WxH（収まるなら切り抜きと余白だけ、収まらないときだけ縮小）または "
                          "native（写真の大きさのまま、--crop の後）"))
            ->type_name("WxH");
    app.add_option("--calibrate-sphere", o.sphereImages,
                   Tr("鏡面球の画像（または画像の一覧ファイル）から光源方向を求めて --out-lights に"
                      "書きます"))
        ->type_name("FILE");
    app.add_option("--sphere-mask", o.sphereMask, Tr("鏡面球のマスク画像（中心と半径を求めます）"))
        ->type_name("FILE");
    app.add_option("--out-lights", o.sphereLights,
                   Tr("求めた光源方向を書くファイル（1 行に「x y z」、Tevra の軸: y 下向き）"))
        ->type_name("FILE");
    return size;
}

}  // namespace tevra::apps
