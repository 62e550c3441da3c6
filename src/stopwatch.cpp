/*
 * Measures processor time with std::clock. It keeps two readings: the one from construction for
 * totals, and a reference that report and delta move forward for the time between readings. The
 * destructor prints the total at the level set at construction.
 */
#include "stopwatch.h"

#include "general.h"
#include "settings.h"

#include <iostream>

namespace {
// The clock's ticks per second on POSIX systems.
constexpr double TICKS_PER_SECOND = 1000000.0;
// Level of the final report when the constructor names none.
constexpr std::uint32_t DEFAULT_LEVEL = 4000;
} // namespace

stopwatch::stopwatch() : stopwatch(DEFAULT_LEVEL, std::string()) {}

stopwatch::stopwatch(std::string s) : stopwatch(DEFAULT_LEVEL, std::move(s)) {}

stopwatch::stopwatch(std::uint32_t level, std::string s)
    : start(std::clock()), report_time(start), name(std::move(s)), verbose_level(level) {}

stopwatch::~stopwatch() {
    // The default VERBOSE_LEVEL of 8000 is even, so by default nothing is printed at destruction.
    if (VERBOSE_LEVEL % 2 == 1)
        message(verbose_level, "Time in " + name + ": " + double2string(value()) + "s");
}

void stopwatch::report() {
    report_time = std::clock();
    std::cout << "Current time in " << name << ": " << value() << "s" << std::endl;
}

void stopwatch::report_delta() {
    std::cout << "Delta-Time in " << name << ": " << delta() << "s" << std::endl;
}

void stopwatch::report_delta(std::string s) {
    std::cout << "Delta-Time in " << name << " after " << s << ": " << delta() << "s" << std::endl;
}

double stopwatch::value() {
    // Assumes one million clock ticks per second, the value POSIX fixes for CLOCKS_PER_SEC.
    return (std::clock() - start) / TICKS_PER_SECOND;
}

double stopwatch::delta() {
    double d = (std::clock() - report_time) / TICKS_PER_SECOND;
    // The clock is read a second time here, so the short gap between the two readings is left out
    // of every delta.
    report_time = std::clock();
    return d;
}
