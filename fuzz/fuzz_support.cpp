#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tevra::fuzz {

namespace {

struct Folder {
    std::string path;
    Folder() {
        // A memory-backed folder when there is one that may be written: the targets write a
        // file per input. Otherwise the temporary folder.
        const char* temporary = std::getenv("TMPDIR");
        path = MakeScratchFolder(
            {"/dev/shm", temporary != nullptr && *temporary != '\0' ? temporary : "/tmp", "/tmp"});
        if (path.empty()) {
            std::perror("mkdtemp");
            std::abort();
        }
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string MakeScratchFolder(const std::vector<std::string>& bases) {
    for (const std::string& base : bases) {
        std::string pattern = base + "/tevra-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) return pattern;
    }
    return {};
}

const std::string& ScratchFolder() {
    static const Folder folder;
    return folder.path;
}

std::string WriteScratchFile(const std::string& name, const std::string& bytes) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Require(static_cast<bool>(out), "the scratch file could be written");
    return path;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

}  // namespace tevra::fuzz
