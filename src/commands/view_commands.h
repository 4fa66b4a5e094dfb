// The workspace's picture and show commands. This folder (tevra_visual) defines
// CTevraView::UpdateDisplayBits, UpdateNeedleImage and UpdateRenderImage, which pick their inputs
// from the workspace and run the kernels of display_picture.h, and ShowMode with the ten show
// commands, OnViewColor and OnKeyDown. Include this header where they are run, so that the
// includes name the library that holds them.
#pragma once

#include "visual/display_picture.h"
#include "workspace/tevra_view.h"

namespace tevra {

// The workspace's colour switch, channel and component indices, π and thread setting.
PictureSettings PictureSettingsOf(const CTevraView& view);

// What the display picture shows in `mode` with the pair `imageIndex` (UpdateDisplayBits):
// nothing (Black) when the result is not ready, the mode is not a display mode or the pair is
// not a slot; the needle modes show `needle` (which the caller draws), the rendering shows
// `render`, or when that is null is composed on the fly (PictureContent::Rendering).
PictureSource DisplaySourceOf(const CTevraView& view, int mode, int imageIndex,
                              const PixelMap8& needle, const PixelMap8* render);

}  // namespace tevra
