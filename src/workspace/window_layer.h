// The window layer: everything the core commands need from a window, and nothing more.
// The Qt program, the batch tool and the tests each implement it; the commands never see which.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tevra {

// What a message box tells: a command's failure, or a report the user reads and confirms.
enum class MessageKind { Error, Report };

// A multi-selection open dialog. The filter is in the "text|patterns|text|patterns||" form.
struct OpenDialogRequest {
    std::string title;
    std::string filter;
};

// A save dialog for one file. The default extension has no dot ("bmp", "tev").
struct SaveDialogRequest {
    std::string title;
    std::string filter;
    std::string defaultExtension;
    std::string proposedName;
};

// One refinement iteration about to run: the picture of the updated albedo and its line of text.
struct ProgressFrame {
    const std::uint8_t* displayBits = nullptr;  // width × height × 4 bytes: blue, green, red, 0
    int width = 0;
    int height = 0;
    std::string line;           // the text drawn over the picture
    int iteration = 0;          // iterations done so far
    double albedoChange = 0.0;  // changes of the iteration before (the huge start value at first)
    double normalChange = 0.0;
};

class WindowLayer {
  public:
    virtual ~WindowLayer() = default;

    // A modal message box with an OK button only; returns when the user confirmed it.
    virtual void ShowMessage(const std::string& text, MessageKind kind) = 0;
    // The multi-selection open dialog: the chosen full paths, or nothing when cancelled.
    virtual std::optional<std::vector<std::string>> RunOpenDialog(
        const OpenDialogRequest& request) = 0;
    // A save dialog (asks before replacing a file): the chosen full path, or nothing.
    virtual std::optional<std::string> RunSaveDialog(const SaveDialogRequest& request) = 0;
    // The wait cursor; calls nest.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Places the radio mark of the View popup at position within first..last.
    virtual void SetModeRadio(int first, int last, int position) = 0;
    // Sets the text of a status-bar pane (pane 1 is the image counter) and shows it at once.
    virtual void SetStatusPaneText(int pane, const std::string& text) = 0;
    // Asks for the whole view to be repainted, with or without erasing the background.
    virtual void InvalidateView(bool erase) = 0;
    // Draws the refinement progress straight into the view and brings it to the screen now.
    virtual void DrawProgress(const ProgressFrame& frame) = 0;
    // Whether the user asked the running refinement to end; asked once per iteration, after its
    // progress is drawn. The run then keeps the maps of the last completed iteration.
    virtual bool StopRequested() { return false; }
    // How far a long command without a progress picture (the robust refinement) has come: done
    // of at most total steps. Returns whether the user asked it to end; it then ends after the
    // step done, keeping its results.
    virtual bool ReportProgress(int /*done*/, int /*total*/) { return false; }
};

// Shows the wait cursor for the lifetime of the object, whichever way the scope is left.
class WaitCursor {
  public:
    explicit WaitCursor(WindowLayer& window) : m_window(window) { m_window.BeginWaitCursor(); }
    ~WaitCursor() { m_window.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    WindowLayer& m_window;
};

}  // namespace tevra
