// Generated scenes for tests: written into a folder as the program's input files, or put
// straight into a workspace. Options are set up as designated initializers of
// scene::SceneOptions, e.g. {.width = 64, .height = 48, .lightCount = 5, .noiseSigma = 2.0};
// fields left out keep the generator's defaults.
#pragma once

#include <filesystem>
#include <string>

#include "scene/scene_generator.h"
#include "support/temp_dir.h"
#include "workspace/tevra_view.h"

namespace tevra::testing {

// A generated scene and its files, PREFIX.* in a fresh folder that is removed afterwards.
struct WrittenScene {
    explicit WrittenScene(const scene::SceneOptions& options, const std::string& prefix = "scene");

    TempDir dir;
    scene::Scene scene;
    scene::SceneFiles files;
};

// Writes a generated scene into folder (made when missing) as PREFIX.* and returns its files.
scene::SceneFiles WriteGeneratedScene(const scene::SceneOptions& options,
                                      const std::filesystem::path& folder,
                                      const std::string& prefix);

// Puts a generated scene's images and lights into the workspace as Open leaves them.
void LoadScene(CTevraView& view, const scene::Scene& s);

// Puts the scene's truth where Compute leaves its results, as the start of a refinement:
// (0, 0, 1) on the background, every result ready.
void StartFromTruth(CTevraView& view, const scene::Scene& s);

}  // namespace tevra::testing
