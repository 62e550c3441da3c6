/*
 * Reads the working directory's path into a fixed stack buffer, and falls back to "." with a
 * message if that fails.
 */
#include "working_directory.h"

#include <iostream>
#include <unistd.h>

std::string read_working_directory() {
    char buffer[working_directory_buffer];
    if (getcwd(buffer, sizeof buffer) != nullptr)
        return buffer;
    std::cerr << "failed to get name of the current directory!" << std::flush;
    return ".";
}
