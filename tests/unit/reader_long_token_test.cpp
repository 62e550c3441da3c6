// Reading time follows the size of the model file, not the length of its tokens. A model
// made big by one huge token is timed against a model of the same size in short tokens,
// in the same run, and may take at most a wide factor longer: a busy machine slows both
// alike, while going over the long token again at every refill of the input buffer makes
// the first take many times longer than the second.

#include "reader_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

namespace {

using namespace reader_test;

constexpr std::size_t huge = 3'000'000; // bytes of the huge token

// Lines of plain text, `size` bytes in all.
std::string text_lines(std::size_t size) {
    const std::string line = "loc l3: while x <= 10 wait { x' == 1 & y' == 0 } -- commented out\n";
    std::string text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    text.resize(size);
    return text;
}

std::string block_comment_model() {
    return with_invariant("/* " + text_lines(huge) + " */ x <= 10");
}

std::string line_comment_model() {
    return with_invariant("// " + std::string(huge, 'c') + "\n x <= 10");
}

// The comment opener has no star-slash after it: the model is checked, then its slash is a
// grammar error.
std::string unterminated_comment_model() {
    return model_text(ModelParts()) + "/*" + text_lines(huge);
}

std::string huge_name_model() {
    std::string text = model_text(ModelParts());
    return text.replace(0, std::string("automaton A").size(), "automaton A" + std::string(huge, 'n'));
}

// The template model with further locations of short tokens, `size` bytes in all.
std::string short_tokens_model(std::size_t size) {
    std::string locations;
    const std::string base = model_text(ModelParts());
    for (int i = 0; base.size() + locations.size() < size; ++i)
        locations += "loc p" + std::to_string(i) +
                     ": while x <= 10 & y >= 0 wait { x' == 1 & y' == 0 }\n"
                     "  when x >= 3 sync a do { x' := 0 } goto l2;\n";
    std::string text = base;
    text.insert(text.find("initially"), locations);
    return text;
}

struct LongTokenCase {
    const char* name;
    std::string (*model)();
    const char* reports; // what the reader prints
};

// The fastest of a few readings, in seconds; `result` is the last one's.
double fastest_reading(const std::string& text, ReadResult* result) {
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        *result = read_model(text);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        fastest = std::min(fastest, took.count());
    }
    return fastest;
}

class ReaderLongTokens : public testing::TestWithParam<LongTokenCase> {};

TEST_P(ReaderLongTokens, ReadAboutAsFastAsShortTokens) {
    const LongTokenCase& c = GetParam();
    const std::string text = c.model();
    ReadResult result;
    const double long_token = fastest_reading(text, &result);
    EXPECT_TRUE(result.checked);
    EXPECT_EQ(result.out, c.reports);
    const double short_tokens = fastest_reading(short_tokens_model(text.size()), &result);
    ASSERT_TRUE(result.checked) << result.out;
    EXPECT_LT(long_token, 10 * short_tokens)
        << text.size() << " bytes: " << long_token << " s against " << short_tokens << " s";
}

// clang-format off
const LongTokenCase long_token_cases[] = {
    {"BlockComment", block_comment_model, ""},
    {"LineComment", line_comment_model, ""},
    {"UnterminatedComment", unterminated_comment_model, "Parse error in line 11: syntax error\n"},
    {"Name", huge_name_model, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderLongTokens, testing::ValuesIn(long_token_cases),
                         [](const testing::TestParamInfo<LongTokenCase>& info) {
                             return std::string(info.param.name);
                         });

// The fastest of a few scans of the whole text, in seconds.
double fastest_scan(const std::string& text) {
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        std::string reports;
        const auto start = std::chrono::steady_clock::now();
        scan(text, &reports);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        fastest = std::min(fastest, took.count());
    }
    return fastest;
}

// The parser stops at the first slash, but the scanner alone goes on: once an opener has
// no star-slash after it, no later one has, and none of them may be followed to the end
// of the file again.
TEST(ReaderLongTokensScan, ManyUnterminatedCommentsScanAboutAsFastAsShortTokens) {
    std::string openers;
    while (openers.size() < 30'000)
        openers += "/* a\n";
    const double unterminated = fastest_scan(openers);
    const double short_tokens = fastest_scan(short_tokens_model(openers.size()));
    EXPECT_LT(unterminated, 10 * short_tokens)
        << unterminated << " s against " << short_tokens << " s";
}

} // namespace
