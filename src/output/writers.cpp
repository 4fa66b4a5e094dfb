// The BMP and normal-file writers of the workspace.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "files/atomic_file.h"
#include "files/bmp_file.h"
#include "files/normal_file.h"
#include "workspace/tevra_view.h"

namespace tevra {

void CTevraView::WriteDisplayBmp(const std::string& path) {
    if (!m_usable) throw std::logic_error("WriteDisplayBmp on an unusable workspace");
    WaitCursor wait(m_window);
    const std::vector<std::uint8_t> file =
        EncodeDisplayBmp(m_displayBits.data(), m_width, m_height);
    WriteWholeFile(path, file.data(), file.size());
}

void CTevraView::WriteNormalFile(const std::string& path, int resultId) {
    if (!m_usable) throw std::logic_error("WriteNormalFile on an unusable workspace");
    if (resultId != MODE_NORMAL && resultId != MODE_NORMAL_NEW)
        throw std::invalid_argument("WriteNormalFile needs MODE_NORMAL or MODE_NORMAL_NEW");
    WaitCursor wait(m_window);
    const Vec3Map& map = resultId == MODE_NORMAL ? m_normal : m_normalNew;

    // Blocks of rows are encoded into a buffer and written as it fills; a block reads each
    // column of the map as one run.
    const std::size_t rowBytes = 24 * static_cast<std::size_t>(m_width);
    const int rowsPerChunk = std::min(m_height, NormalRowsPerBlock(m_width));
    std::vector<std::uint8_t> buffer(rowBytes * static_cast<std::size_t>(rowsPerChunk));
    AtomicFileWriter writer(path);
    for (int y0 = 0; y0 < m_height; y0 += rowsPerChunk) {
        const int y1 = std::min(m_height, y0 + rowsPerChunk);
        EncodeNormalRows(map, y0, y1, buffer.data());
        writer.Write(buffer.data(), rowBytes * static_cast<std::size_t>(y1 - y0));
    }
    writer.Commit();
}

}  // namespace tevra
