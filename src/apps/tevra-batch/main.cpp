// tevra-batch: runs load, Compute, Iterate and Save on one input set from the command line.
#include <signal.h>

#include <iostream>

#include "apps/tevra-batch/batch_command_line.h"
#include "basics/translation.h"
#include "batch/batch_pipeline.h"
#include "command_line/parse_or_exit.h"
#include "io/formats/atomic_file.h"
#include "io/formats/temporary_files.h"

int main(int argc, char** argv) {
    // A closed output pipe must end a write with an error, not kill the tool.
    signal(SIGPIPE, SIG_IGN);
    // A run interrupted during the Save series leaves no temporary file behind.
    tevra::RemoveTemporaryFilesOnSignals();
    // A link at an output name is replaced, never written through.
    tevra::SetDefaultLinkAtName(tevra::LinkAtName::kReplace);
    tevra::batch::BatchOptions options;
    if (const auto status = tevra::apps::ParseBatchCommandLine(argc, argv, options)) return *status;
    const int status = tevra::batch::RunBatch(options, std::cout, std::cerr);
    return tevra::apps::StatusAfterReport(status,
                                          tevra::Tr("tevra-batch: 標準出力に書き込めません"));
}
