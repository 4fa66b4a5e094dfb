// Save as the workspace's command. This folder (tevra_output) defines CTevraView::OnSaveResults,
// which runs the Save series (save_series.h) through the window's save dialogs, and the writers
// WriteDisplayBmp and WriteNormalFile (result_files.h). Include this header where they are run, so
// that the includes name the library that holds them.
#pragma once

#include "commands/save_series.h"
#include "workspace/tevra_view.h"
