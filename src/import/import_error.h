// A photograph set that cannot be imported as given: the text says what to change.
#pragma once

#include <stdexcept>
#include <string>

namespace tevra::import {

class ImportError : public std::runtime_error {
  public:
    explicit ImportError(const std::string& text) : std::runtime_error(text) {}
};

// A set that would fit together but does not fit into memory: a processing failure, not the
// user's input to change.
class ImportMemoryError : public ImportError {
  public:
    explicit ImportMemoryError(const std::string& text) : ImportError(text) {}
};

// Another import is putting a set into the same folder: a failure of this run, to try again.
class ImportLockError : public ImportError {
  public:
    explicit ImportLockError(const std::string& text) : ImportError(text) {}
};

}  // namespace tevra::import
