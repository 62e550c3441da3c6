#ifndef VELKOR_TESTS_SUPPORT_WORKING_DIRECTORY_H
#define VELKOR_TESTS_SUPPORT_WORKING_DIRECTORY_H

// For code that works in the current directory (the proof step writes proof/ and starts
// ./NuSMV there): a fresh scratch directory is the working directory while a test runs.

#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace test_support {

// A fresh scratch directory made the working directory for the life of the object. The
// tests of one executable may share a process, so the previous working directory comes
// back whatever the test did; then the scratch directory goes with all it holds.
class ScratchWorkingDirectory {
public:
    ScratchWorkingDirectory() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(scratch_.path());
    }
    ~ScratchWorkingDirectory() {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        if (error)
            ADD_FAILURE() << "cannot go back to " << previous_ << ": " << error.message();
    }
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

    // Absolute path with symbolic links resolved, without a trailing slash.
    const std::string& path() const { return scratch_.path(); }

private:
    std::filesystem::path previous_; // declared first: restored before the scratch goes
    ScratchDirectory scratch_;
};

// A test fixture around a ScratchWorkingDirectory. `root_` is the scratch directory,
// `here_` the working directory, which a test may move with enter().
class WorkingDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace();
        root_ = scratch_->path();
        here_ = root_;
    }
    void TearDown() override { scratch_.reset(); }

    // Makes `path` the working directory, creating it when missing.
    void enter(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        here_ = std::filesystem::current_path();
    }

    std::filesystem::path root_;
    std::filesystem::path here_;

private:
    std::optional<ScratchWorkingDirectory> scratch_;
};

} // namespace test_support

#endif
