// tevra-import: photographs and light directions to an input set of the program.
#include <cerrno>
#include <iostream>

#include "files/file_error.h"
#include "files/temporary_files.h"
#include "import/import_command.h"
#include "workspace/translation.h"

int main(int argc, char** argv) {
    // An interrupted import leaves no temporary file of the new set behind.
    tevra::RemoveTemporaryFilesOnSignals();
    int status = tevra::import::RunImportCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                 std::cout, std::cerr);
    // A report that could not be written is no success.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        const int cause = errno;
        std::cerr << tevra::Tr("tevra-import: 標準出力に書き込めません")
                  << (cause != 0 ? tevra::Tr("（") + tevra::SystemErrorText(cause) + tevra::Tr("）")
                                 : std::string())
                  << '\n';
        if (status == 0) status = 1;
    }
    return status;
}
