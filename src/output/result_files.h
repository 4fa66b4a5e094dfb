// The workspace's two kinds of result file, written to their last byte but not yet in place:
// the caller commits the writer alone (Commit) or with the other files of a series
// (AtomicFileWriter::CommitTogether).
#pragma once

#include <memory>
#include <string>

#include "io/formats/atomic_file.h"

namespace tevra {

class CTevraView;

// The display picture as a 24-bit BMP (EncodeDisplayBmp). Throws FileError, std::bad_alloc, and
// std::logic_error on an unusable workspace.
std::unique_ptr<AtomicFileWriter> WriteDisplayBmpUncommitted(CTevraView& view,
                                                             const std::string& path);

// The normal map of resultId (MODE_NORMAL or MODE_NORMAL_NEW, else std::invalid_argument) as a
// normal file, row after row (EncodeNormalRow). Throws as WriteDisplayBmpUncommitted.
std::unique_ptr<AtomicFileWriter> WriteNormalFileUncommitted(CTevraView& view,
                                                             const std::string& path, int resultId);

}  // namespace tevra
