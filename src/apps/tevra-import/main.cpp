// tevra-import: photographs and light directions to an input set of the program.
#include <iostream>

#include "apps/tevra-import/import_command.h"
#include "basics/translation.h"
#include "command_line/parse_or_exit.h"
#include "io/formats/temporary_files.h"

int main(int argc, char** argv) {
    // An interrupted import leaves no temporary file of the new set behind.
    tevra::RemoveTemporaryFilesOnSignals();
    const int status = tevra::import::RunImportCommand(
        std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    return tevra::apps::StatusAfterReport(status,
                                          tevra::Tr("tevra-import: 標準出力に書き込めません"));
}
