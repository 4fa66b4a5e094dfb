// A window layer for tests: scripted dialog answers, and a record of everything the core asked.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "workspace/window_layer.h"

namespace tevra::testing {

class RecordingWindow : public WindowLayer {
  public:
    struct Message {
        std::string text;
        MessageKind kind;
    };
    struct Progress {
        std::string line;
        int iteration;
        double albedoChange;
        double normalChange;
    };

    // Scripted answers, taken in order; an empty queue answers "cancelled".
    std::deque<std::optional<std::vector<std::string>>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    // The user's stop: asked for once this many progress frames are drawn; never when negative.
    int stopAfterFrames = -1;

    // What the core did.
    std::vector<Message> messages;
    std::vector<OpenDialogRequest> openRequests;
    std::vector<SaveDialogRequest> saveRequests;
    std::vector<int> radioPositions;
    std::vector<std::string> paneTexts;         // texts of pane 1
    std::vector<std::string> messagePaneTexts;  // texts of pane 0, the message pane
    std::vector<bool> invalidations;            // erase flag of each request
    std::vector<Progress> progress;
    int waitDepth = 0;
    int maxWaitDepth = 0;

    void ShowMessage(const std::string& text, MessageKind kind) override {
        messages.push_back({text, kind});
    }
    std::optional<std::vector<std::string>> RunOpenDialog(const OpenDialogRequest& r) override {
        openRequests.push_back(r);
        if (openAnswers.empty()) return std::nullopt;
        auto answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest& r) override {
        saveRequests.push_back(r);
        if (saveAnswers.empty()) return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    void BeginWaitCursor() override {
        ++waitDepth;
        if (waitDepth > maxWaitDepth) maxWaitDepth = waitDepth;
    }
    void EndWaitCursor() override { --waitDepth; }
    void SetModeRadio(int, int, int position) override { radioPositions.push_back(position); }
    void SetStatusPaneText(int pane, const std::string& text) override {
        if (pane == 1) paneTexts.push_back(text);
        if (pane == 0) messagePaneTexts.push_back(text);
    }
    void InvalidateView(bool erase) override { invalidations.push_back(erase); }
    void DrawProgress(const ProgressFrame& f) override {
        progress.push_back({f.line, f.iteration, f.albedoChange, f.normalChange});
    }
    bool StopRequested() override {
        ++stopQueries;
        return stopAfterFrames >= 0 && progress.size() >= static_cast<std::size_t>(stopAfterFrames);
    }
    int stopQueries = 0;

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const Message& m : messages) texts.push_back(m.text);
        return texts;
    }
};

}  // namespace tevra::testing
