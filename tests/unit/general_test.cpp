/*
 * Tests the general helpers: level-gated messages with indenting and headings, number and string
 * helpers, gcd, the error text, progress dots, stopwatch reports and the settings' starting
 * values. Output is taken through googletest's stdout capture. Tests that change VERBOSE_LEVEL or
 * line_number set them back so later tests see the start values.
 */
#include "general.h"
#include "settings.h"
#include "stopwatch.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// Takes a plain function pointer, so only lambdas without captures can be passed.
std::string captured(void (*action)()) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

TEST(Message, HeadingAtLevel2000) {
    testing::internal::CaptureStdout();
    message(2000, "Parsing file m.");
    // A heading is a blank line, then the text and an underline of the same length (15 dashes for
    // 15 characters), each indented by the prefix for level 2000.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  Parsing file m.\n  ---------------\n");
}

TEST(Message, PlainLineAndGate) {
    testing::internal::CaptureStdout();
    message(8000, "detail");
    // At the starting VERBOSE_LEVEL of 8000, level 8001 prints nothing, while 8000 and 4000 print
    // with six and four blanks.
    message(8001, "too detailed");
    message(4000, "four");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "      detail\n    four\n");
}

TEST(Message, EmptyHeadingGivesThreeEmptyLines) {
    testing::internal::CaptureStdout();
    message(500, "");
    // Even with empty text, a level-500 heading keeps its blank line, text line and underline.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n\n");
}

TEST(MessagePrefix, TwoBlanksPerHalving) {
    EXPECT_EQ(message_prefix(0), "");
    EXPECT_EQ(message_prefix(1999), "");
    // The indent grows by two blanks each time the level doubles from 2000: 2000 gives two, 4000
    // gives four, 8000 gives six.
    EXPECT_EQ(message_prefix(2000), "  ");
    EXPECT_EQ(message_prefix(3999), "  ");
    EXPECT_EQ(message_prefix(4000), "    ");
    EXPECT_EQ(message_prefix(7999), "    ");
    EXPECT_EQ(message_prefix(8000), "      ");
}

TEST(NumberText, PrintfFormats) {
    EXPECT_EQ(int2string(-7), "-7");
    EXPECT_EQ(int2string(2147483647), "2147483647");
    EXPECT_EQ(double2string(0.1), "0.1");
    // Six significant digits in %g style: 1234567 becomes 1.23457e+06.
    EXPECT_EQ(double2string(1234567), "1.23457e+06");
    EXPECT_EQ(double2string(0.5), "0.5");
    EXPECT_EQ(double2string(1e-5), "1e-05");
}

TEST(TextSplit, BeforeAndAfterFirstSeparator) {
    EXPECT_EQ(string_before("a=b", "="), "a");
    EXPECT_EQ(string_after("a=b", "="), "b");
    EXPECT_EQ(string_before("=b", "="), "");
    EXPECT_EQ(string_after("=b", "="), "b");
    EXPECT_EQ(string_before("ab", "="), "ab");
    EXPECT_EQ(string_after("a=", "="), "");
    EXPECT_EQ(string_after("a=b=c", "="), "b=c");
    EXPECT_EQ(string_before("a==b", "=="), "a");
    // With an empty separator, the text before it is the whole string and the text after it is
    // empty.
    EXPECT_EQ(string_before("ab", ""), "ab");
    EXPECT_EQ(string_after("ab", ""), "");
}

TEST(Gcd, EuclidRecursion) {
    EXPECT_EQ(gcd(4, 6), 2);
    EXPECT_EQ(gcd(6, 4), 2);
    EXPECT_EQ(gcd(7, 13), 1);
    // Zero as the second argument is the recursion's end, returning the first.
    EXPECT_EQ(gcd(5, 0), 5);
}

TEST(ErrorText, NamesTheLineBeingParsed) {
    line_number = 12;
    testing::internal::CaptureStdout();
    throw_error("bad");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: bad\n       (while parsing line 12).\n");
    // Restores line_number to its starting value of 1.
    line_number = 1;
}

TEST(Progress, SilentAtDefaultLevel) {
    EXPECT_EQ(captured([] {
                  for (int i = 0; i < 60; ++i)
                      progress_dot();
                  progress_dot_end();
              }),
              "");
}

TEST(Progress, FiftyDotsToALineWhenEnabled) {
    const std::uint32_t saved = VERBOSE_LEVEL;
    VERBOSE_LEVEL = 8010; // bit 3 and bit 1 of 10 are set: dots enabled, six blanks indent
    std::string out = captured([] {
        for (int i = 0; i < 52; ++i)
            progress_dot();
        progress_dot_end();
    });
    VERBOSE_LEVEL = saved;
    // Fifty dots fill the first line. progress_dot_end ends the second line of two dots, and each
    // line gets the six-blank indent.
    EXPECT_EQ(out, "      " + std::string(50, '.') + "\n      ..\n");
}

TEST(Stopwatch, SilentAtEvenLevelAndReportsWhenOdd) {
    // At the starting level of 8000 a stopwatch reports nothing when destroyed. At 8001 it prints
    // its "Time in" line.
    EXPECT_EQ(captured([] { stopwatch quiet("quiet"); }), "");

    const std::uint32_t saved = VERBOSE_LEVEL;
    VERBOSE_LEVEL = 8001;
    std::string out = captured([] { stopwatch loud(8000, "loud"); });
    VERBOSE_LEVEL = saved;
    // rfind with position 0 matches only at the start, so this checks a prefix.
    EXPECT_EQ(out.rfind("      Time in loud: ", 0), 0u) << out;
    EXPECT_EQ(out.substr(out.size() - 2), "s\n");
}

TEST(Stopwatch, ReportLines) {
    stopwatch watch("run");
    EXPECT_GE(watch.value(), 0.0);
    testing::internal::CaptureStdout();
    watch.report();
    watch.report_delta();
    watch.report_delta("setup");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Current time in run: "), std::string::npos);
    EXPECT_NE(out.find("Delta-Time in run: "), std::string::npos);
    EXPECT_NE(out.find("Delta-Time in run after setup: "), std::string::npos);
}

// Uses `seconds` of processor time, the stopwatch's clock.
void burn(double seconds) {
    const std::clock_t start = std::clock();
    // Spins on std::clock, so the time counted is processor time, not wall time.
    while (std::clock() - start < seconds * CLOCKS_PER_SEC) {
    }
}

// The seconds that a "...: <seconds>s" line reports.
double reported_seconds(const std::string& line) {
    // std::stod stops at the trailing 's' after the number.
    return std::stod(line.substr(line.rfind(": ") + 2));
}

// Each delta covers the time since the previous reading, not the whole run: after three
// equal stretches of work the total is three times a delta.
TEST(Stopwatch, DeltaIsTheTimeSinceThePreviousReading) {
    stopwatch watch("run");
    std::vector<std::string> lines;
    for (int i = 0; i < 3; ++i) {
        burn(0.15);
        testing::internal::CaptureStdout();
        if (i == 1)
            watch.report_delta("setup");
        else
            watch.report_delta();
        lines.push_back(testing::internal::GetCapturedStdout());
    }
    // The whole run spans at least 0.45 s, yet each delta stays under 0.3 s. A cumulative reading
    // would make the second and third lines exceed that.
    ASSERT_GE(watch.value(), 0.45);
    for (const std::string& line : lines) {
        EXPECT_GE(reported_seconds(line), 0.15) << line;
        EXPECT_LT(reported_seconds(line), 0.3) << line;
    }
}

// Read during static initialisation, before any test can change a setting: the settings
// are constant-initialised, so these copies hold the values the process starts with.
const bool debugAtStart = debug;
const bool proofAtStart = proof;
const int algorithmAtStart = algorithm;
const int inputboundAtStart = inputbound;
const bool interruptAtStart = asyn_interrupt;
const std::uint32_t verboseAtStart = VERBOSE_LEVEL;
const unsigned int lineAtStart = line_number;

TEST(Settings, StartValues) {
    EXPECT_FALSE(debugAtStart);
    EXPECT_FALSE(proofAtStart);
    EXPECT_EQ(algorithmAtStart, 0);
    EXPECT_EQ(inputboundAtStart, 0);
    EXPECT_FALSE(interruptAtStart);
    // The default verbosity is 8000, the level that message and stopwatch gate against above.
    EXPECT_EQ(verboseAtStart, 8000u);
    EXPECT_EQ(lineAtStart, 1u);
}

} // namespace
