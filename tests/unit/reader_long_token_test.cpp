// Reading time follows the size of the model file, not the length of its tokens. A model
// made big by one huge token is timed against a model of the same size in short tokens,
// in the same run, and may take at most a wide factor longer: a busy machine slows both
// alike, while going over the long token again at every refill of the input buffer, or at
// every zero byte in it, makes the first take many times longer than the second.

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

// The text with a zero byte in place of every 5000th character.
std::string with_zero_bytes(std::string text) {
    for (std::size_t at = 4999; at < text.size(); at += 5000)
        text[at] = '\0';
    return text;
}

std::string block_comment_model() {
    return with_invariant("/* " + text_lines(huge) + " */ x <= 10");
}

std::string line_comment_model() {
    return with_invariant("// " + std::string(huge, 'c') + "\n x <= 10");
}

std::string zero_bytes_block_comment_model() {
    return with_invariant("/* " + with_zero_bytes(text_lines(huge)) + " */ x <= 10");
}

std::string zero_bytes_line_comment_model() {
    return with_invariant("// " + with_zero_bytes(std::string(huge, 'c')) + "\n x <= 10");
}

// The comment opener has no star-slash after it: the model is checked, then its slash is a
// grammar error.
std::string unterminated_comment_model() {
    return model_text(ModelParts()) + "/*" + text_lines(huge);
}

std::string huge_name_model() {
    std::string text = model_text(ModelParts());
    return text.replace(0, std::string("automaton A").size(),
                        "automaton A" + std::string(huge, 'n'));
}

// The template model with a list of short labels, `size` bytes in all.
std::string short_tokens_model(std::size_t size) {
    std::string text = model_text(ModelParts());
    std::string labels;
    for (int i = 0; text.size() + labels.size() < size; ++i)
        labels += "s" + std::to_string(i) + ", ";
    return text.insert(text.find("synclabs: ") + std::string("synclabs: ").size(), labels);
}

struct LongTokenCase {
    const char* name;
    std::string (*model)();
    const char* reports; // what the reader prints
};

// The fastest of a few runs of `read`, in seconds.
template <typename Read> double fastest(Read read) {
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        read();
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
    const double long_token = fastest([&] { result = read_model(text); });
    EXPECT_TRUE(result.checked);
    EXPECT_EQ(result.out, c.reports);
    const std::string reference = short_tokens_model(text.size());
    const double short_tokens = fastest([&] { result = read_model(reference); });
    ASSERT_TRUE(result.checked) << result.out;
    EXPECT_LT(long_token, 10 * short_tokens)
        << text.size() << " bytes: " << long_token << " s against " << short_tokens << " s";
}

// clang-format off
const LongTokenCase long_token_cases[] = {
    {"BlockComment", block_comment_model, ""},
    {"LineComment", line_comment_model, ""},
    {"BlockCommentWithZeroBytes", zero_bytes_block_comment_model, ""},
    {"LineCommentWithZeroBytes", zero_bytes_line_comment_model, ""},
    {"UnterminatedComment", unterminated_comment_model, "Parse error in line 11: syntax error\n"},
    {"Name", huge_name_model, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderLongTokens, testing::ValuesIn(long_token_cases),
                         [](const testing::TestParamInfo<LongTokenCase>& info) {
                             return std::string(info.param.name);
                         });

// The parser stops at the first slash, but the scanner alone goes on: once an opener has
// no star-slash after it, no later one has, and none of them may be followed to the end
// of the file again. The same text with a plus for each star gives the same tokens.
TEST(ReaderLongTokensScan, ManyUnterminatedCommentsScanAboutAsFastAsNone) {
    std::string openers;
    std::string no_openers;
    while (openers.size() < 30'000) {
        openers += "/* a\n";
        no_openers += "/+ a\n";
    }
    std::string reports;
    const double unterminated = fastest([&] { scan(openers, &reports); });
    const double none = fastest([&] { scan(no_openers, &reports); });
    EXPECT_LT(unterminated, 10 * none) << unterminated << " s against " << none << " s";
}

} // namespace
