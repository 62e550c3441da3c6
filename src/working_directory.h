#ifndef VELKOR_WORKING_DIRECTORY_H
#define VELKOR_WORKING_DIRECTORY_H

#include <cstddef>
#include <string>

// The bytes a working directory's path may take, its terminating zero included: a path
// of 254 characters is read, a longer one is not.
constexpr std::size_t working_directory_buffer = 255;

// The absolute path of the working directory. When it cannot be read (too long, removed,
// not accessible) "failed to get name of the current directory!" goes to the error stream,
// with no line break, and "." is returned, so that paths built from it still name the
// working directory.
std::string read_working_directory();

#endif
