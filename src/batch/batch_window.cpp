/*
 * Turns what the commands show into terminal output. Errors and reports both end the step and bar
 * displays before any text is printed. An error also sets the flag behind HadError, which is not
 * cleared here, while a report goes to out unless quiet.
 */
#include "batch/batch_window.h"

#include <filesystem>

#include "basics/translation.h"
#include "batch/light_report.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

BatchWindow::BatchWindow(std::ostream& out, std::ostream& err, bool quiet, bool showProgress)
    : m_out(out),
      m_err(err),
      m_quiet(quiet),
      m_showProgress(showProgress),
      m_bar(err),
      m_step(err, showProgress) {}

void BatchWindow::PrintError(const std::string& text) {
    m_step.Finish();
    m_bar.Finish();
    m_err << "tevra-batch: " << text << '\n';
    m_err.flush();
    m_hadError = true;
}

void BatchWindow::PrintWarning(const std::string& text) {
    m_bar.Finish();
    m_err << Tr("tevra-batch: 警告: ") << text << '\n';
    m_err.flush();
}

void BatchWindow::ShowMessage(const std::string& text, MessageKind kind) {
    if (kind == MessageKind::Error) {
        // The light files are added only when the text equals the translated message exactly and a
        // callback was set, since calling an empty std::function throws.
        if (text == Tr(kMessageBadLights) && m_badLightFiles)
            PrintError(DescribeBadTriple(text, m_badLightFiles()));
        else
            PrintError(text);
        return;
    }
    m_step.Finish();
    m_bar.Finish();
    // Tested after the progress displays have ended, so a report that is dropped still closes
    // them.
    if (m_quiet) return;
    // An empty line after each report keeps the reports of Compute and Iterate apart.
    m_out << text;
    if (text.empty() || text.back() != '\n') m_out << '\n';
    m_out << '\n';
    m_out.flush();
}

std::optional<std::string> BatchWindow::RunSaveDialog(const SaveDialogRequest& request) {
    if (!m_folder) return std::nullopt;
    return (std::filesystem::path(*m_folder) / request.proposedName).string();
}

void BatchWindow::DrawProgress(const ProgressFrame& frame) {
    if (!m_showProgress) return;
    m_bar.Update(frame.iteration, frame.albedoChange, frame.normalChange);
}

}  // namespace tevra::batch
