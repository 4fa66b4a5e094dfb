// The BMP and normal-file writers of the workspace.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "io/formats/bmp_file.h"
#include "io/formats/normal_file.h"
#include "output/result_files.h"
#include "output/save_command.h"
#include "workspace/tevra_view.h"

namespace tevra {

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

std::unique_ptr<AtomicFileWriter> WriteNormalFileUncommitted(CTevraView& view,
                                                             const std::string& path,
                                                             int resultId) {
    if (!view.IsUsable()) throw std::logic_error("WriteNormalFile on an unusable workspace");
    if (resultId != view.MODE_NORMAL && resultId != view.MODE_NORMAL_NEW)
        throw std::invalid_argument("WriteNormalFile needs MODE_NORMAL or MODE_NORMAL_NEW");
    WaitCursor wait(view.Window());
    const Vec3Map& map = resultId == view.MODE_NORMAL ? view.m_normal : view.m_normalNew;
    const int width = view.m_width, height = view.m_height;

    // Blocks of rows are encoded into a buffer and written as it fills; a block reads each
    // column of the map as one run.
    const std::size_t rowBytes = 24 * static_cast<std::size_t>(width);
    const int rowsPerChunk = std::min(height, NormalRowsPerBlock(width));
    std::vector<std::uint8_t> buffer(rowBytes * static_cast<std::size_t>(rowsPerChunk));
    auto writer = std::make_unique<AtomicFileWriter>(path);
    for (int y0 = 0; y0 < height; y0 += rowsPerChunk) {
        const int y1 = std::min(height, y0 + rowsPerChunk);
        EncodeNormalRows(map, y0, y1, buffer.data());
        writer->Write(buffer.data(), rowBytes * static_cast<std::size_t>(y1 - y0));
    }
    return writer;
}

void CTevraView::WriteDisplayBmp(const std::string& path) {
    WaitCursor wait(m_window);
    WriteDisplayBmpUncommitted(*this, path)->Commit();
}

void CTevraView::WriteNormalFile(const std::string& path, int resultId) {
    WaitCursor wait(m_window);
    WriteNormalFileUncommitted(*this, path, resultId)->Commit();
}

}  // namespace tevra
