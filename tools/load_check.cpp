#include <optional>
// tevra-load-check: loads an input set as the Open command would and tells what it found.
#include <cstdio>
#include <string>
#include <vector>

#include "workspace/tevra_view.h"

namespace {

// Messages go to the terminal; there are no dialogs.
class ConsoleWindow : public tevra::WindowLayer {
public:
    bool failed = false;
    void ShowMessage(const std::string& text, tevra::MessageKind kind) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        failed = failed || kind == tevra::MessageKind::Error;
    }
    std::optional<std::vector<std::string>> RunOpenDialog(const tevra::OpenDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> RunSaveDialog(const tevra::SaveDialogRequest&) override {
        return std::nullopt;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void SetModeRadio(int, int, int) override {}
    void SetStatusPaneText(int, const std::string&) override {}
    void InvalidateView(bool) override {}
    void DrawProgress(const tevra::ProgressFrame&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    ConsoleWindow window;
    tevra::CTevraView view(window);
    if (!view.IsUsable()) return 1;
    view.OpenSelection(std::vector<std::string>(argv + 1, argv + argc));
    if (window.failed) return 1;
    if (!view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)]) {
        std::fprintf(stderr, "The selection was not accepted as an input set.\n");
        return 2;
    }
    std::printf("Loaded %d pairs, base name \"%s\"\n", view.m_pairCount, view.m_baseName.c_str());
    for (int i = 0; i < view.m_pairCount; ++i) {
        const tevra::Vec3& l = view.m_lights[static_cast<std::size_t>(i)];
        std::printf("  pair %d: light (%g, %g, %g)\n", i, l[0], l[1], l[2]);
    }
    return 0;
}
