// A window layer for measuring: no dialogs, no drawing; messages are kept for checking.
#pragma once

#include <string>
#include <vector>

#include "workspace/window_layer.h"

namespace tevra::bench {

class BenchWindow : public WindowLayer {
  public:
    std::vector<std::string> errors;

    void ShowMessage(const std::string& text, MessageKind kind) override {
        if (kind == MessageKind::Error) errors.push_back(text);
    }
    std::optional<std::vector<std::string>> RunOpenDialog(const OpenDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest&) override {
        return std::nullopt;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void SetModeRadio(int, int, int) override {}
    void SetStatusPaneText(int, const std::string&) override {}
    void InvalidateView(bool) override {}
    void DrawProgress(const ProgressFrame&) override {}
};

}  // namespace tevra::bench
