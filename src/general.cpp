/*
 * Writes level-gated console messages, error and warning notices and progress dots to standard
 * output, and provides small number and string helpers. The level a message asks for is compared
 * with VERBOSE_LEVEL, and the level also sets its indent. The progress dots keep a running count
 * in PROGRESS_DOT_COUNT, so progress_dot_end should follow a run of dots to end the line and start
 * the next run at zero.
 */
#include "general.h"

#include "settings.h"

#include <cstdio>
#include <iostream>

namespace {
// Dots written on the current progress line.
std::uint32_t PROGRESS_DOT_COUNT = 0;
} // namespace

std::string message_prefix(std::uint32_t l) {
    // Each halving that leaves n above 1 adds two blanks: 8000 gives n=8, then 4, 2 and 1, so six
    // blanks; 2000 gives two; anything below 2000 gives none.
    std::uint32_t n = l / 1000;
    std::string prefix;
    while (n > 1) {
        n >>= 1;
        prefix += "  ";
    }
    return prefix;
}

void message(std::uint32_t level, std::string s) {
    if (VERBOSE_LEVEL < level)
        return;
    const bool heading = level <= 3999;
    const std::string prefix = message_prefix(level);
    if (heading)
        std::cout << std::endl;
    std::cout << prefix << s << std::endl;
    // The rule of dashes is as long as s in bytes, so it underlines the heading exactly.
    if (heading)
        std::cout << prefix << std::string(s.size(), '-') << std::endl;
}

std::string int2string(int i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", i);
    return buffer;
}

std::string double2string(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
}

void throw_error(std::string s) {
    std::cout << "ERROR: " << s << std::endl;
    std::cout << "       (while parsing line " << line_number << ")." << std::endl;
}

void throw_warning(std::string s) {
    std::cout << "WARNING: " << s << std::endl;
    std::cout << "Press a key and then press Enter to continue:" << std::endl;
    pause_key();
}

void pause_key() {
    std::cout << "waiting for key:" << std::endl;
    char c;
    std::cin >> c;
}

void progress_dot() {
    // The mask tests the bits of 2 and 8; the default 8000 has neither, so by default no dots
    // appear.
    if ((VERBOSE_LEVEL & 10) == 0)
        return;
    if (PROGRESS_DOT_COUNT == 0)
        std::cout << message_prefix(VERBOSE_LEVEL);
    ++PROGRESS_DOT_COUNT;
    std::cout << "." << std::flush;
    // After the 50th dot the line is ended and the count restarts.
    if (PROGRESS_DOT_COUNT >= 50) {
        PROGRESS_DOT_COUNT = 0;
        std::cout << std::endl;
    }
}

void progress_dot_end() {
    if ((VERBOSE_LEVEL & 10) != 0)
        std::cout << std::endl;
    PROGRESS_DOT_COUNT = 0;
}

int gcd(int num1, int num2) {
    int r = num2 % num1;
    if (r == 0)
        return num1;
    return gcd(r, num1);
}

std::string string_before(const std::string& str, const std::string& c) {
    if (c.empty())
        return str;
    std::string::size_type pos = str.find(c);
    return pos == std::string::npos ? str : str.substr(0, pos);
}

std::string string_after(const std::string& str, const std::string& c) {
    if (c.empty())
        return std::string();
    std::string::size_type pos = str.find(c);
    // Skips the whole of c, so string_after("a=b=c", "=") is "b=c".
    return pos == std::string::npos ? std::string() : str.substr(pos + c.size());
}
