// Checks of what the window shows, shared by the offscreen and the X11 tests.
#pragma once

class CMainFrame;

// Fills the display picture with a pattern in which every pixel differs, shows it, grabs the
// whole window and compares every pixel of the picture's place in it: nothing may cover any
// row or column. Fails the running Qt test otherwise.
void CheckWholePictureInView(CMainFrame& frame);

// The same for a window smaller than the picture: scrolls the view step by step over the whole
// picture, and at each step compares what the window shows of the view with the picture.
void CheckWholePictureByScrolling(CMainFrame& frame);
