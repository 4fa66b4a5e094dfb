// The window layer of the desktop program: message boxes, file dialogs, the wait cursor, the
// radio mark, the status pane, repainting and the refinement progress, all on Qt Widgets.
#pragma once

#include <QString>

#include "workspace/window_layer.h"

class CMainFrame;

namespace tevra::ui {

class QtWindowLayer : public WindowLayer {
  public:
    // The frame owns this layer; the layer reaches the menus, the status bar and the view
    // through it.
    explicit QtWindowLayer(CMainFrame& frame) : m_frame(frame) {}

    void ShowMessage(const std::string& text, MessageKind kind) override;
    std::optional<std::vector<std::string>> RunOpenDialog(
        const OpenDialogRequest& request) override;
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetModeRadio(int first, int last, int position) override;
    void SetStatusPaneText(int pane, const std::string& text) override;
    void InvalidateView(bool erase) override;
    void DrawProgress(const ProgressFrame& frame) override;
    bool StopRequested() override;
    bool ReportProgress(int done, int total) override;

    // The folder the next file dialog starts in; each confirmed dialog moves it to the folder of
    // its choice, so a series of save dialogs stays where the user went.
    void SetDialogFolder(const QString& folder) { m_folder = folder; }
    const QString& DialogFolder() const { return m_folder; }
    int WaitDepth() const { return m_waitDepth; }

  private:
    // Lifts the wait cursor while a modal window waits for the user, and puts it back after.
    class CursorPause {
      public:
        explicit CursorPause(int depth);
        ~CursorPause();
        CursorPause(const CursorPause&) = delete;
        CursorPause& operator=(const CursorPause&) = delete;

      private:
        int m_depth;
    };

    CMainFrame& m_frame;
    int m_waitDepth = 0;
    QString m_folder;
};

// The bytes of a path as the core opens it; Qt's own file names are UTF-8 on this platform.
std::string ToLocalPath(const QString& path);
QString FromLocalPath(const std::string& path);

}  // namespace tevra::ui
