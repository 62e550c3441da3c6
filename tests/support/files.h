#ifndef VELKOR_TESTS_SUPPORT_FILES_H
#define VELKOR_TESTS_SUPPORT_FILES_H

// Whole files for tests, byte for byte (no line-end translation). A file a test means to
// write and cannot is a broken test set-up, so writing throws; a missing file reads as
// empty, which the test's own expectation then reports.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace test_support {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file.
inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.flush();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A file that can be started as a program (a script with its #! line).
inline void write_program(const std::filesystem::path& path, const std::string& script) {
    write_file(path, script);
    if (::chmod(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot make " + path.string() + " executable");
}

} // namespace test_support

#endif
