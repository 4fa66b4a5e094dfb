// A photograph set that cannot be imported as given: the text says what to change.
#pragma once

#include <stdexcept>
#include <string>

namespace tevra::import {

class ImportError : public std::runtime_error {
  public:
    explicit ImportError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace tevra::import
