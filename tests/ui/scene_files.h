// A small generated input set in a temporary folder, as one would pick it in the open dialog.
#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "scene/scene_generator.h"

struct SceneFiles {
    QTemporaryDir dir;
    std::vector<std::string> selection;
    explicit SceneFiles(const tevra::scene::SceneOptions& options) {
        const auto scene = tevra::scene::GenerateScene(options);
        selection = tevra::scene::WriteScene(scene, dir.path().toStdString(), "scene").Selection();
    }
    SceneFiles(int width, int height, int lights)
        : SceneFiles(
              tevra::scene::SceneOptions{.width = width, .height = height, .lightCount = lights}) {}
};
