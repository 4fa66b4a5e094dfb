// Open as the workspace's command. This folder (tevra_input) defines CTevraView::OnFileOpen,
// which asks the window for the files, and OpenSelection, which classifies a list of paths, reads
// every file whole and only then replaces the loaded set, with the readers ReadImageFile and
// ReadLightFile under them. Include this header where they are run, so that the includes name
// the library that holds them.
#pragma once

#include "workspace/tevra_view.h"
#include "workspace/window_layer.h"

namespace tevra {

// The request of Open's dialog at the workspace's picture size. With anySize the first filter
// shows the images of every picture size ("*.*.*.*.uchar.img.tev"), for a window that opens
// them at their own size; the other two filters stay.
OpenDialogRequest OpenDialogRequestOf(const CTevraView& view, bool anySize = false);

}  // namespace tevra
