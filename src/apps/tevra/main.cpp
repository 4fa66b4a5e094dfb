// tevra: the desktop program.
#include <string>
#include <vector>

#include "apps/tevra/window_command_line.h"
#include "ui/tevra_app.h"

int main(int argc, char** argv) {
    if (const auto status = tevra::apps::AnswerInfoOption(argc, argv)) return *status;
    CTevraApp app;
    app.Start(argc, argv);
    std::vector<std::string> files;
    if (const auto status = tevra::apps::ParseWindowCommandLine(argc, argv, files)) return *status;
    return app.Run(files);
}
