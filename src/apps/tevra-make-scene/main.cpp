// tevra-make-scene: writes a synthetic input set with its true normals and object mask.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "apps/command_line/parse_or_exit.h"
#include "scene/scene_generator.h"

int main(int argc, char** argv) {
    tevra::scene::SceneOptions options;
    std::string folder = ".";
    std::string prefix = "scene";
    bool quiet = false;

    CLI::App app{
        "Writes a synthetic photometric stereo input set (spheres and a tilted plane) "
        "with its true normals and object mask."};
    // The generator is a developer's tool and speaks English only.
    tevra::apps::AddInfoOptions(app, "tevra-make-scene", "Print this help message and exit",
                                "Print the version and exit");
    app.add_option("-o,--out", folder, "Folder to write into (created if missing)");
    app.add_option("-p,--prefix", prefix, "Prefix of the file names");
    app.add_option("-n,--lights", options.lightCount,
                   "Number of lights (3 to 96; up to 1000 with --layout diligent)")
        ->check(CLI::Range(3, 1000));
    std::string layout = "tevra";
    app.add_option("--layout", layout,
                   "tevra: the 8-bit input set; diligent: a DiLiGenT-style data set of 16-bit "
                   "linear PNGs with unequal lamp colours, mask.png and Normal_gt.npy")
        ->check(CLI::IsMember({"tevra", "diligent"}));
    app.add_option("--seed", options.seed, "Seed of the light jitter and the noise");
    app.add_option("--noise", options.noiseSigma, "Standard deviation of the noise in grey levels")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--highlights", options.highlights, "Add specular highlights");
    app.add_option("--specular", options.specularStrength, "Peak highlight as a fraction of 255")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--spread", options.lightSpreadDegrees,
                   "Largest angle in degrees between a light and the viewing axis")
        ->check(CLI::Range(5.0, 85.0));
    app.add_option("--light-error", options.lightErrorDegrees,
                   "Degrees by which each written light is turned from the one that shaded "
                   "its picture")
        ->check(CLI::Range(0.0, 90.0));
    app.add_option("--width", options.width, "Picture width")->check(CLI::Range(1, 8192));
    app.add_option("--height", options.height, "Picture height")->check(CLI::Range(1, 8192));
    app.add_flag("-q,--quiet", quiet, "Print nothing");
    if (const auto status = tevra::apps::ParseOrExit(app, argc, argv)) return *status;

    try {
        std::filesystem::create_directories(folder);
        if (layout == "diligent") {
            tevra::scene::WriteDiligentLayout(options, folder);
            if (!quiet) std::printf("%s\n", folder.c_str());
            return tevra::apps::kExitSuccess;
        }
        if (options.lightCount > 96) {
            std::fprintf(stderr, "tevra-make-scene: the input set takes 3 to 96 lights\n");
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
        std::fprintf(stderr, "tevra-make-scene: cannot write the standard output\n");
        return tevra::apps::kExitFailure;
    }
    return tevra::apps::kExitSuccess;
}
