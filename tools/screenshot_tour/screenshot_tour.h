// A scripted walk through the program that saves pictures of the screen: it opens the menus,
// runs Compute and Iterate, shows every picture, opens the settings, the About box and the file
// dialogs, and ends the program. Used to look at the program as a user sees it.
#pragma once

#include <QString>

class CMainFrame;

namespace tevra::ui {

// Starts the walk once the event loop runs; pictures go to folder as NN-name.png.
void StartScreenshotTour(CMainFrame& frame, const QString& folder);

}  // namespace tevra::ui
