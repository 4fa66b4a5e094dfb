// The BMP and normal-file writers of the workspace.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "basics/parallel.h"
#include "commands/result_files.h"
#include "commands/save_command.h"
#include "io/formats/bmp_file.h"
#include "io/formats/normal_file.h"
#include "workspace/tevra_view.h"

namespace tevra {

// Writes m_displayBits as they stand, so UpdateDisplayBits must have run for the wanted picture.
// The caller receives the writer with its data written and decides when to commit it.
std::unique_ptr<AtomicFileWriter> WriteDisplayBmpUncommitted(CTevraView& view,
                                                             const std::string& path) {
    if (!view.IsUsable()) throw std::logic_error("WriteDisplayBmp on an unusable workspace");
    WaitCursor wait(view.Window());
    const std::vector<std::uint8_t> file =
        EncodeDisplayBmp(view.m_displayBits.data(), view.m_width, view.m_height);
    auto writer = std::make_unique<AtomicFileWriter>(path);
    writer->Write(file.data(), file.size());
    return writer;
}

// The bytes arrive already encoded and the view serves just for the wait cursor, so there is no
// check that the workspace is usable.
std::unique_ptr<AtomicFileWriter> WritePictureFileUncommitted(
    CTevraView& view, const std::string& path, const std::vector<std::uint8_t>& file) {
    WaitCursor wait(view.Window());
    auto writer = std::make_unique<AtomicFileWriter>(path);
    writer->Write(file.data(), file.size());
    return writer;
}

std::unique_ptr<AtomicFileWriter> WriteNormalFileUncommitted(CTevraView& view,
                                                             const std::string& path,
                                                             int resultId) {
    // Both checks come before the writer is created, so a wrong call throws without touching the
    // path.
    if (!view.IsUsable()) throw std::logic_error("WriteNormalFile on an unusable workspace");
    if (resultId != view.MODE_NORMAL && resultId != view.MODE_NORMAL_NEW)
        throw std::invalid_argument("WriteNormalFile needs MODE_NORMAL or MODE_NORMAL_NEW");
    WaitCursor wait(view.Window());
    const Vec3Map& map = resultId == view.MODE_NORMAL ? view.m_normal : view.m_normalNew;
    const int width = view.m_width, height = view.m_height;

    // Blocks of rows are encoded into a buffer, one block per thread side by side, and written
    // as it fills; a block reads each column of the map as one run.
    const std::size_t rowBytes = 24 * static_cast<std::size_t>(width);
    const int rowsPerBlock = std::min(height, NormalRowsPerBlock(width));
    // Rounded up so that a partial last block is counted: 100 rows in blocks of 32 make 4 blocks.
    const int blocks = (height + rowsPerBlock - 1) / rowsPerBlock;
    const int threads = ResolveThreadCount(view.m_threadCount);
    const int blocksPerBuffer = std::min(blocks, threads);
    const std::size_t blockBytes = rowBytes * static_cast<std::size_t>(rowsPerBlock);
    std::vector<std::uint8_t> buffer(blockBytes * static_cast<std::size_t>(blocksPerBuffer));
    auto writer = std::make_unique<AtomicFileWriter>(path);
    for (int b0 = 0; b0 < blocks; b0 += blocksPerBuffer) {
        const int b1 = std::min(blocks, b0 + blocksPerBuffer);
        // Each block has its own stretch of the buffer, found from b - b0, so the threads share no
        // bytes and the rows still end up in file order.
        ParallelFor(b0, b1, threads, [&](int b) {
            const int y0 = b * rowsPerBlock;
            EncodeNormalRows(map, y0, std::min(height, y0 + rowsPerBlock),
                             buffer.data() + blockBytes * static_cast<std::size_t>(b - b0));
        });
        // The last round may be short. With 100 rows, blocks of 32 and 3 blocks per buffer, the
        // first round writes 96 rows and the second 100 - 96 = 4, leaving out the stale rest of
        // the buffer.
        const int rows = std::min(height, b1 * rowsPerBlock) - b0 * rowsPerBlock;
        writer->Write(buffer.data(), rowBytes * static_cast<std::size_t>(rows));
    }
    return writer;
}

void CTevraView::WriteDisplayBmp(const std::string& path) {
    // Held here as well because the cursor inside WriteDisplayBmpUncommitted goes out of scope
    // when that returns, before Commit runs.
    WaitCursor wait(m_window);
    WriteDisplayBmpUncommitted(*this, path)->Commit();
}

// Commits at once, for callers with a single file; the Uncommitted form leaves that step open.
void CTevraView::WriteNormalFile(const std::string& path, int resultId) {
    WaitCursor wait(m_window);
    WriteNormalFileUncommitted(*this, path, resultId)->Commit();
}

}  // namespace tevra
