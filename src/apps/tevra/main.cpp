// tevra: the desktop program.
#include <string>
#include <vector>

#include "apps/tevra/window_command_line.h"
#include "ui/tevra_app.h"

int main(int argc, char** argv) {
    // The command line first: the help, the version and usage errors need no window system.
    std::vector<std::string> files;
    if (const auto status = tevra::apps::ParseWindowCommandLine(argc, argv, files)) return *status;
    CTevraApp app;
    app.Start(argc, argv);
    return app.Run(files);
}
