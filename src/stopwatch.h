#ifndef VELKOR_STOPWATCH_H
#define VELKOR_STOPWATCH_H

#include <cstdint>
#include <ctime>
#include <string>

// A processor-time stopwatch (std::clock, not wall time) that prints its readings.
// On destruction it reports its total through message() when VERBOSE_LEVEL is odd.
class stopwatch {
public:
    stopwatch();
    explicit stopwatch(std::string s);
    stopwatch(std::uint32_t level, std::string s);
    ~stopwatch();

    stopwatch(const stopwatch&) = delete;
    stopwatch& operator=(const stopwatch&) = delete;

    void report();                    // "Current time in <name>: <value>s"
    void report_delta();              // "Delta-Time in <name>: <delta>s"
    void report_delta(std::string s); // "Delta-Time in <name> after <s>: <delta>s"
    double value();                   // seconds since construction
    double delta();                   // seconds since the last report or delta

private:
    std::clock_t start;          // reading taken at construction
    std::clock_t report_time;    // reference reading for the next delta
    std::string name;            // what is being timed
    std::uint32_t verbose_level; // level of the destructor's message
};

#endif
