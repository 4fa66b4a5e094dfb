// Folders a run creates, so that a failed run can take away the ones it left empty.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tevra::batch {

class CreatedFolders {
  public:
    // Creates folder and its missing parents, remembering which ones did not exist before.
    // Returns false with the cause in error when they cannot be made.
    bool Create(const std::string& folder, std::error_code& error);
    // Removes the remembered folders that are still empty.
    void RemoveEmpty() const;

  private:
    std::vector<std::filesystem::path> m_made;
};

}  // namespace tevra::batch
