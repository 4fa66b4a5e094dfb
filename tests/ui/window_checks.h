// Checks of what the window shows, shared by the offscreen and the X11 tests.
#pragma once

class CMainFrame;

// Fills the display picture with a pattern in which every row differs, shows it, grabs the
// window and compares every pixel of the picture's place in it: nothing may cover any row or
// column. Fails the running Qt test otherwise.
void CheckWholePictureInView(CMainFrame& frame);
