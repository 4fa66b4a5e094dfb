// tevra-import: photographs and light directions to an input set of the program.
#include <iostream>

#include "import/import_command.h"

int main(int argc, char** argv) {
    return tevra::import::RunImportCommand(std::vector<std::string>(argv + 1, argv + argc),
                                           std::cout, std::cerr);
}
