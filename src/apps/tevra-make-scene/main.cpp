// tevra-make-scene: writes a synthetic input set with its true normals and object mask.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "basics/translation.h"
#include "command_line/parse_or_exit.h"
#include "scene/scene_generator.h"

int main(int argc, char** argv) {
    tevra::scene::SceneOptions options;
    std::string folder = ".";
    std::string prefix = "scene";
    bool quiet = false;

    using tevra::Tr;
    CLI::App app{Tr("照度差ステレオの合成の入力セット（球と傾いた平面）を、真の法線と物体のマスク"
                    "とともに書き出します。"),
                 "tevra-make-scene"};
    tevra::apps::AddInfoOptions(app, "tevra-make-scene");
    app.add_option("-o,--out", folder, Tr("書き出すフォルダー（なければ作ります）"))
        ->type_name("DIR");
    app.add_option("-p,--prefix", prefix, Tr("書き出すファイル名の PREFIX"))->type_name("PREFIX");
    app.add_option("-n,--lights", options.lightCount,
                   Tr("光源の数（3 から 96。--layout diligent では 1000 まで）"))
        ->check(CLI::Range(3, 1000));
    std::string layout = "tevra";
    app.add_option("--layout", layout,
                   Tr("tevra: 8 ビットの入力セット。diligent: 光源の色の違う 16 ビットの線形 PNG、"
                      "mask.png と Normal_gt.npy の DiLiGenT 形式のデータセット"))
        ->check(CLI::IsMember({"tevra", "diligent"}));
    app.add_option("--seed", options.seed, Tr("光源方向のゆらぎと雑音の種"));
    app.add_option("--noise", options.noiseSigma, Tr("雑音の標準偏差（階調値）"))
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--highlights", options.highlights, Tr("鏡面反射のハイライトを加えます"));
    app.add_option("--specular", options.specularStrength,
                   Tr("ハイライトの最大値（255 に対する割合）"))
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--spread", options.lightSpreadDegrees, Tr("光源と視線の間の最大の角度（度）"))
        ->check(CLI::Range(5.0, 85.0));
    app.add_option("--light-error", options.lightErrorDegrees,
                   Tr("書き出す光源方向を、その画像を照らした方向から回す角度（度）"))
        ->check(CLI::Range(0.0, 90.0));
    app.add_option("--brightness-error", options.brightnessError,
                   Tr("各画像の光源の明るさを、書き出す値から変える最大の割合"))
        ->check(CLI::Range(0.0, 0.9));
    app.add_option("--falloff", options.falloff, Tr("陰影を cos の何乗で弱めるか（1: ランバート）"))
        ->check(CLI::Range(0.25, 4.0));
    app.add_option("--ambient", options.ambient, Tr("周りからの光（アルベドに対する割合）"))
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--width", options.width, Tr("画像の幅"))->check(CLI::Range(1, 8192));
    app.add_option("--height", options.height, Tr("画像の高さ"))->check(CLI::Range(1, 8192));
    app.add_flag("-q,--quiet", quiet, Tr("何も表示しません"));
    if (const auto status = tevra::apps::ParseOrExit(app, argc, argv)) return *status;

    try {
        std::filesystem::create_directories(folder);
        if (layout == "diligent") {
            tevra::scene::WriteDiligentLayout(options, folder);
            if (!quiet) std::printf("%s\n", folder.c_str());
            return tevra::apps::kExitSuccess;
        }
        if (options.lightCount > 96) {
            std::fprintf(stderr, "%s\n",
                         Tr("tevra-make-scene: 入力セットの光源は 3 から 96 個です"));
            return tevra::apps::kExitUsage;
        }
        const auto scene = tevra::scene::GenerateScene(options);
        const auto files = tevra::scene::WriteScene(scene, folder, prefix);
        if (!quiet) {
            for (const auto& path : files.Selection()) std::printf("%s\n", path.c_str());
            std::printf("%s\n%s\n", files.normals.c_str(), files.mask.c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tevra-make-scene: %s\n", error.what());
        return tevra::apps::kExitFailure;
    }
    // A list that could not be written is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s\n", Tr("tevra-make-scene: 標準出力に書き込めません"));
        return tevra::apps::kExitFailure;
    }
    return tevra::apps::kExitSuccess;
}
