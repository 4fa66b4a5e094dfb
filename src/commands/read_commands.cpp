// The workspace's two reader commands.
#include "commands/open_command.h"
#include "io/formats/image_file.h"
#include "io/formats/light_file.h"
#include "workspace/tevra_view.h"

namespace tevra {

// The slot is used as a subscript directly, so the caller must pass one that exists.
void CTevraView::ReadImageFile(const std::string& path, int slot) {
    WaitCursor wait(m_window);
    ReadImageInto(path, m_width, m_height, m_images[static_cast<std::size_t>(slot)]);
}

void CTevraView::ReadLightFile(const std::string& path, int slot) {
    WaitCursor wait(m_window);
    // If ReadLightValues throws, the assignment does not happen and the slot keeps its previous
    // light.
    m_lights[static_cast<std::size_t>(slot)] = ReadLightValues(path);
}

}  // namespace tevra
