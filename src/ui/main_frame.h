// The main frame: menu bar, toolbar, status bar and the view, and the routing of every command
// to the workspace. Only one command runs at a time.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/method_step.h"
#include "batch/wide_input.h"
#include "ui/qt_window_layer.h"
#include "workspace/tevra_view.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;
class CTevraViewWidget;
class LockPanes;
class SidePanel;
class ViewScroller;

class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    // The frame with a workspace for 640 × 480 pictures; tests pass smaller sizes.
    CMainFrame();
    CMainFrame(int width, int height);
    ~CMainFrame() override;

    tevra::CTevraView& Workspace() { return *m_workspace; }
    CTevraViewWidget* View() { return m_view; }
    // The scroll area around the view.
    ViewScroller* Scroller() { return m_scroller; }
    tevra::ui::QtWindowLayer& WindowLayer() { return m_windowLayer; }
    QToolBar* ToolBar() { return m_wndToolBar; }
    QLabel* MessagePane() { return m_messagePane; }
    QLabel* ImagePane() { return m_imagePane; }
    // The zoom and the pixel under the pointer with its results.
    QLabel* PixelPane() { return m_pixelPane; }
    LockPanes* Locks() { return m_lockPanes; }
    // The dock beside the view: the set, the light-set check, the pixel, the legend, the report.
    SidePanel* Panel() { return m_panel; }
    // A report the user confirmed (a completion report): it stays in the panel.
    void KeepReport(const QString& text);
    // The action of a command id (tevra::ui::CommandId), or null.
    QAction* Action(int id) const;

    // Moves the radio mark of the View popup to position when it lies within first..last.
    void CheckMenuRadio(int first, int last, int position);
    // Pane 0 is the message pane, pane 1 the image counter; the text shows at once. Panes 2 to 4
    // are the lock indicators, which follow the keyboard by themselves.
    void SetPaneText(int pane, const QString& text);

    // Runs one command on the workspace. While a command runs (Iterate draws its progress with
    // paint events flowing) any other is refused: the result is then false.
    bool RunCommand(const std::function<void()>& command);
    bool IsBusy() const { return m_busy; }
    // A close was asked for while a command ran; the window closes once the command has ended.
    bool IsClosing() const { return m_closing; }
    // The user's stop of a long run (Esc or the stop button), or a close request: the run ends
    // after the iteration under way and keeps its results.
    void RequestStop() { m_stopRequested = true; }
    bool IsStopRequested() const { return m_stopRequested || m_closing; }
    // The status bar's stop button, shown only while a run draws its progress.
    QPushButton* StopButton() { return m_stopButton; }
    void ShowStopButton(bool shown);
    // The progress bar beside it, shown with it: done of total steps (iterations, sweeps).
    QProgressBar* ProgressBar() { return m_progressBar; }
    void ShowProgress(int done, int total);

    // Loads files as if they had been chosen together in the open dialog; a folder stands for
    // its set. A set of another picture size than the workspace's brings a new workspace of its
    // size, which replaces the old one.
    void OpenFiles(const std::vector<std::string>& paths);
    // The same, once the window is on the screen where the window system placed it, so that a
    // message box about the files is centred on it (the files of the command line).
    void OpenFilesWhenShown(const std::vector<std::string>& paths);

    void OnSettings();
    void OnAppAbout();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open as if chosen together in the open dialog.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void OnCreate(int width, int height);
    // Sizes the window so that the view shows the whole picture and the window fits the
    // screen's available area.
    void FitToPicture();
    void OpenFilesLater();
    // Open's dialog, showing the images of every size, and the folder dialog.
    void OnFileOpen();
    void OnFileOpenFolder();
    void OpenArguments(const std::vector<std::string>& paths);
    void ReplaceWorkspace(std::unique_ptr<tevra::CTevraView> workspace);
    // A full-precision set (the robust method and least squares only): opens it when the
    // arguments name one, and then returns true.
    bool OpenWide(const std::vector<std::string>& arguments);
    // Runs the robust method or least squares on the full-precision set.
    void RunWide(tevra::batch::Method method);
    // Compute and Iterate take 8-bit sets of 3 to 10 pairs only, least squares full-precision
    // sets only: each is disabled where it cannot run, with a status tip that says why.
    void UpdateCommandStates();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* AddCommand(QMenu* menu, int id, const char* text, std::function<void()> handler);
    void OnUpdateViewColor();
    void UpdatePixelPane();
    // The set's part and the light-set check of the panel, after Open.
    void ShowSetInPanel(const std::vector<std::string>& lightWarnings);
    // Runs a command that makes results; the panel names its method once it reported success.
    void RunMethod(const std::function<void()>& command, const QString& estimate,
                   const QString& refinement);
    // The expected error of a pixel's shown normal, or −1 when there is none.
    double ExpectedErrorAt(QPoint pixel);

    // Declared before the workspace, which keeps a reference to it.
    tevra::ui::QtWindowLayer m_windowLayer;
    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_imagePane = nullptr;
    QLabel* m_pixelPane = nullptr;
    QPoint m_pointerPixel{-1, -1};
    QString m_lastPaneText;  // the message pane's last text, whole
    LockPanes* m_lockPanes = nullptr;
    SidePanel* m_panel = nullptr;
    QString m_estimateMethod;
    QString m_refineMethod;
    int m_reports = 0;  // completion reports shown so far
    // The expected error maps of the two normal sets (row-major), made at the first pixel shown
    // after the results changed.
    std::vector<double> m_expectedError[2];
    bool m_expectedErrorValid[2] = {false, false};
    QPushButton* m_stopButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    CTevraViewWidget* m_view = nullptr;
    ViewScroller* m_scroller = nullptr;
    QActionGroup* m_modeGroup = nullptr;
    std::map<int, QAction*> m_actions;
    int m_radioPosition = 0;
    bool m_busy = false;
    bool m_closing = false;
    bool m_stopRequested = false;
    bool m_shownOnce = false;
    QSize m_fittedSize;
    std::vector<std::string> m_filesWhenShown;
    std::unique_ptr<tevra::CTevraView> m_workspace;
    // The loaded full-precision set, when the workspace shows one.
    std::unique_ptr<tevra::batch::WideSet> m_wide;
};

// The one frame of the program, set by its constructor.
extern CMainFrame* g_mainFrame;

// The position of the View popup in the menu bar.
inline constexpr int kViewMenuPosition = 1;
