/*
 * Creates a uniquely named directory under the system temporary directory with mkdtemp, and
 * deletes it with all its contents on destruction.
 */
#include "scratch_directory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

ScratchDirectory::ScratchDirectory() {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "velkor-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated copy
    // of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory from " + pattern);
    // The proof step writes the working directory's real path: resolve any symbolic link.
    path_ = std::filesystem::canonical(name.data()).string();
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
