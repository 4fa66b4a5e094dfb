// The workspace's two kinds of result file, written to their last byte but not yet in place:
// the caller commits the writer alone (Commit) or with the other files of a series
// (AtomicFileWriter::CommitTogether).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/formats/atomic_file.h"

namespace tevra {

class CTevraView;

// The display picture as a 24-bit BMP (EncodeDisplayBmp). Throws FileError, std::bad_alloc, and
// std::logic_error on an unusable workspace.
std::unique_ptr<AtomicFileWriter> WriteDisplayBmpUncommitted(CTevraView& view,
                                                             const std::string& path);

// A whole file's bytes (a picture of the Save series). Throws FileError, std::bad_alloc.
std::unique_ptr<AtomicFileWriter> WritePictureFileUncommitted(
    CTevraView& view, const std::string& path, const std::vector<std::uint8_t>& file);

// The normal map of resultId (MODE_NORMAL or MODE_NORMAL_NEW, else std::invalid_argument) as a
// normal file, row after row (EncodeNormalRows, blocks of rows side by side on the workspace's
// threads). Throws as WriteDisplayBmpUncommitted.
std::unique_ptr<AtomicFileWriter> WriteNormalFileUncommitted(CTevraView& view,
                                                             const std::string& path, int resultId);

}  // namespace tevra
