// tevra-screenshot-tour: starts the desktop program's window on the given files and walks
// through it (screenshot_tour.h), saving pictures of the screen into FOLDER, then ends. For the
// documentation and the walk test; not installed.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "command_line/parse_or_exit.h"
#include "screenshot_tour/screenshot_tour.h"
#include "ui/tevra_app.h"

int main(int argc, char** argv) {
    CTevraApp app;
    app.Start(argc, argv);  // Qt takes its own options first
    std::string folder;
    std::vector<std::string> files;
    CLI::App command{
        "Walks through the desktop program on FILE... and saves pictures of the "
        "screen into FOLDER as NN-name.png.",
        "tevra-screenshot-tour"};
    tevra::apps::AddInfoOptions(command, "tevra-screenshot-tour", "Print this help and exit",
                                "Print the version and exit");
    command.add_option("FOLDER", folder, "Folder for the pictures (made when missing)")->required();
    command.add_option("FILE", files, "Picture files and light files to open");
    if (const auto status = tevra::apps::ParseOrExit(command, argc, argv)) return *status;
    return app.Run(files, [&folder](CMainFrame& frame) {
        tevra::ui::StartScreenshotTour(frame, QString::fromStdString(folder));
    });
}
