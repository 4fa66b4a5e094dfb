// tevra: the desktop program.
#include "ui/tevra_app.h"

int main(int argc, char** argv) {
    CTevraApp app;
    return app.Run(argc, argv);
}
