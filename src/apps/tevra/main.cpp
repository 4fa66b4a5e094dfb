// tevra: the desktop program.
#include <iostream>

#include "apps/tevra/window_command_line.h"
#include "ui/tevra_app.h"

int main(int argc, char** argv) {
    if (const auto status = tevra::ui::AnswerInfoOption(argc, argv, std::cout)) return *status;
    CTevraApp app;
    return app.Run(argc, argv);
}
