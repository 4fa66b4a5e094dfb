// Open as the workspace's command. This folder (tevra_input) defines CTevraView::OnFileOpen,
// which asks the window for the files, and OpenSelection, which classifies a list of paths, reads
// every file whole and only then replaces the loaded set, with the readers ReadImageFile and
// ReadLightFile under them. Include this header where they are run, so that the includes name
// the library that holds them.
#pragma once

#include "workspace/tevra_view.h"
