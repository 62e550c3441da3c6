#ifndef VELKOR_TESTS_SUPPORT_SCRATCH_DIRECTORY_H
#define VELKOR_TESTS_SUPPORT_SCRATCH_DIRECTORY_H

#include <string>

// A fresh, empty directory under the system's temporary directory, removed with all it
// holds when the object goes. Throws std::runtime_error when none can be made.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Absolute path, without a trailing slash.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

#endif
