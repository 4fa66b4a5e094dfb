// The lock states of the keyboard (Caps Lock, Num Lock, Scroll Lock), where the window system
// tells them.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Reads the states now. On X11 they come from the keyboard extension of the display that Qt is
// connected to; where the platform does not tell them (Wayland, the offscreen platform) all
// three are off. Needs a QGuiApplication; never fails.
LockKeys ReadLockKeys();

// Calls changed whenever the window system tells that the keyboard's state changed, whichever
// program has the focus (on X11 the keyboard extension's state events, which Qt asks for
// anyway). Elsewhere it never calls. Watches from construction to destruction.
class LockKeysWatch : public QAbstractNativeEventFilter {
  public:
    explicit LockKeysWatch(std::function<void()> changed);
    ~LockKeysWatch() override;
    LockKeysWatch(const LockKeysWatch&) = delete;
    LockKeysWatch& operator=(const LockKeysWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    std::function<void()> m_changed;
    int m_firstEvent = -1;  // the extension's first event code on Qt's connection, if any
};
