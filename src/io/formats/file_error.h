// A file that could not be read or written whole: names the file and the cause.
#pragma once

#include <stdexcept>
#include <string>

namespace tevra {

class FileError : public std::runtime_error {
  public:
    FileError(std::string path, std::string cause);
    const std::string& Path() const { return m_path; }
    const std::string& Cause() const { return m_cause; }

  private:
    std::string m_path;
    std::string m_cause;
};

// The text of a system error number in the user's language ("errno" of a failed call).
std::string SystemErrorText(int errorNumber);

}  // namespace tevra
