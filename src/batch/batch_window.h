// The window layer of the batch tool: messages go to the terminal, save dialogs are answered
// with a fixed folder and the proposed name, and the refinement progress becomes a bar.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "batch/progress_bar.h"
#include "batch/step_progress.h"
#include "workspace/window_layer.h"

namespace tevra::batch {

class BatchWindow : public WindowLayer {
  public:
    // Reports go to out unless quiet; errors always go to err. The bar is drawn on err only
    // when showProgress is set.
    BatchWindow(std::ostream& out, std::ostream& err, bool quiet, bool showProgress);

    // Save dialogs answer folder/proposed name from now on; before, they are cancelled.
    void SetOutputFolder(const std::string& folder) { m_folder = folder; }
    void SetIterationLimit(int limit) { m_bar.SetLimit(limit); }
    // Ends the progress line, if one was drawn.
    void FinishProgress() { m_bar.Finish(); }
    // A step without progress of its own (Open, Compute) or counted file by file (the Save
    // series): on the terminal after a second, ended by the next message or EndStep.
    void BeginStep(const std::string& label, int total = 0) { m_step.Begin(label, total); }
    void AdvanceStep(int done) { m_step.Advance(done); }
    void EndStep() { m_step.Finish(); }
    // Whether any error message was shown so far.
    bool HadError() const { return m_hadError; }
    // Prints a message of the tool itself on the error stream.
    void PrintError(const std::string& text);
    // Prints a warning on the error stream, also when quiet; the run goes on and may succeed.
    void PrintWarning(const std::string& text);
    // Gives the light files of the degenerate triple when a command reports one; they are
    // added to that message.
    void SetBadLightFiles(std::function<std::vector<std::string>()> files) {
        m_badLightFiles = std::move(files);
    }

    void ShowMessage(const std::string& text, MessageKind kind) override;
    std::optional<std::vector<std::string>> RunOpenDialog(const OpenDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest& request) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void SetModeRadio(int, int, int) override {}
    void SetStatusPaneText(int, const std::string&) override {}
    void InvalidateView(bool) override {}
    void DrawProgress(const ProgressFrame& frame) override;

  private:
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_quiet;
    bool m_showProgress;
    bool m_hadError = false;
    std::optional<std::string> m_folder;
    ProgressBar m_bar;
    std::function<std::vector<std::string>()> m_badLightFiles;
    StepProgress m_step;
};

}  // namespace tevra::batch
