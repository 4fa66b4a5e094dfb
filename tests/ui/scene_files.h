// A small generated input set in a temporary folder, as one would pick it in the open dialog.
#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "scene/scene_generator.h"

struct SceneFiles {
    QTemporaryDir dir;
    std::vector<std::string> selection;
    SceneFiles(int width, int height, int lights) {
        tevra::scene::SceneOptions options;
        options.width = width;
        options.height = height;
        options.lightCount = lights;
        const auto scene = tevra::scene::GenerateScene(options);
        selection = tevra::scene::WriteScene(scene, dir.path().toStdString(), "scene").Selection();
    }
};
