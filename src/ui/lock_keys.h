// The lock states of the keyboard (Caps Lock, Num Lock, Scroll Lock), where the window system
// tells them.
#pragma once

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Reads the states now. On X11 they come from the keyboard extension of the display that Qt is
// connected to; where the platform does not tell them (Wayland, the offscreen platform) all
// three are off. Needs a QGuiApplication; never fails.
LockKeys ReadLockKeys();
