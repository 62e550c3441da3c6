/*
 * Runs the scanner alone through scan, which calls yylex until it returns 0 and records each
 * token's code, its text for INT and IDENT, and line_number. Each case compares the tokens,
 * written as one line by describe, and the captured reports with its expectations. The cases cover
 * keywords and their spellings, operators with the longest match, numbers, names, the three
 * comment forms, and unterminated block comments that fall back to '/' and '*'. They also cover
 * unknown bytes that are reported and skipped, and line counting. Separate tests check the line
 * stored with each token, and that tokens and comments far larger than the input buffer come
 * through whole.
 */
#include "reader_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using reader_test::scan;
using reader_test::Token;

// The tokens as one line: named tokens by name, numbers and names with their text,
// single characters quoted.
std::string describe(const std::vector<Token>& tokens) {
    // Entries are indexed by code minus AUTOMATON, so they must stay in the order of the token
    // codes from AUTOMATON to PRIM. For example, LE is entry 20, code AUTOMATON + 20.
    static const char* const names[] = {
        "AUTOMATON", "VAR",   "SYNCLABS", "INITIALLY", "LOC",    "WHILE",     "WAIT", "WHEN",
        "DO",        "SYNC",  "GOTO",     "END",       "ASSIGN", "FORBIDDEN", "TRUE", "FALSE",
        "INT",       "IDENT", "EQ2",      "EQ",        "LE",     "GE",        "PRIM"};
    std::string s;
    for (const Token& t : tokens) {
        if (!s.empty())
            s += ' ';
        // A code outside that range is a single-character token whose code is the character
        // itself, written quoted, such as ';'.
        if (t.code >= AUTOMATON && t.code <= PRIM)
            s += names[t.code - AUTOMATON];
        else
            s += std::string("'") + static_cast<char>(t.code) + "'";
        // Every number form scans as INT, so "2.5e-3" is written INT(2.5e-3).
        if (t.code == INT || t.code == IDENT)
            s += "(" + t.text + ")";
    }
    return s;
}

// The reports are compared whole, so a case lists every report line in order, or the empty string
// when the scanner prints nothing.
struct ScanCase {
    const char* name;
    std::string input;
    const char* tokens;  // as describe() writes them
    const char* reports; // what the scanner printed
};

class ReaderScanner : public testing::TestWithParam<ScanCase> {};

TEST_P(ReaderScanner, TokensAndReports) {
    const ScanCase& c = GetParam();
    std::string out;
    std::vector<Token> tokens = scan(c.input, &out);
    EXPECT_EQ(describe(tokens), c.tokens);
    // Each report reads "Parse error in line N: " followed by the raw offending byte and a
    // newline. A zero byte leaves the text after the colon empty.
    EXPECT_EQ(out, c.reports);
}

// clang-format off
const ScanCase scan_cases[] = {
    {"Keywords",
     "automaton var synclabs initially loc while wait when do sync goto end forbidden",
     "AUTOMATON VAR SYNCLABS INITIALLY LOC WHILE WAIT WHEN DO SYNC GOTO END FORBIDDEN", ""},
    {"BothSpellingsOfTruthValues", "true TRUE false FALSE", "TRUE TRUE FALSE FALSE", ""},
    {"OtherSpellingsAreNames", "end1 True TRUE1 loc_a End doo",
     "IDENT(end1) IDENT(True) IDENT(TRUE1) IDENT(loc_a) IDENT(End) IDENT(doo)", ""},
    {"Operators", "= == >= <= ' :=", "EQ2 EQ GE LE PRIM ASSIGN", ""},
    {"LongestOperatorWins", "=== <>= :==", "EQ EQ2 '<' GE ASSIGN EQ2", ""},
    {"ColonAndEqualsApart", ": =", "':' EQ2", ""},
    {"SingleCharacters", "! & ( ) , ; { | } * + . [ ] - : < >",
     "'!' '&' '(' ')' ',' ';' '{' '|' '}' '*' '+' '.' '[' ']' '-' ':' '<' '>'", ""},
    {"LoneSlash", "x / y", "IDENT(x) '/' IDENT(y)", ""},
    {"NumberForms", "7 2.5e-3 1E+7 0.125 10e2",
     "INT(7) INT(2.5e-3) INT(1E+7) INT(0.125) INT(10e2)", ""},
    {"PointWithoutDigitsEndsTheNumber", "1. .5", "INT(1) '.' '.' INT(5)", ""},
    {"ExponentWithoutDigitsEndsTheNumber", "1e 1.5e+ 3", "INT(1) IDENT(e) INT(1.5) IDENT(e) '+' INT(3)",
     ""},
    {"NumberThenName", "2x", "INT(2) IDENT(x)", ""},
    {"MinusIsNoPartOfANumber", "-3", "'-' INT(3)", ""},
    {"NameCharacters", "$a ?b _c x~y a$?_9", "IDENT($a) IDENT(?b) IDENT(_c) IDENT(x~y) IDENT(a$?_9)",
     ""},
    {"DoubleQuoteOnlyBeginsAName", "\"abc\"", "IDENT(\"abc) IDENT(\")", ""},
    {"TildeCannotBeginAName", "~x", "IDENT(x)", "Parse error in line 1: ~\n"},
    {"TwoMinusesStartAComment", "x--y\nz", "IDENT(x) IDENT(z)", ""},
    {"MinusesApartAreTokens", "x - - y", "IDENT(x) '-' '-' IDENT(y)", ""},
    {"TwoSlashesStartAComment", "x//y ; z\nw", "IDENT(x) IDENT(w)", ""},
    {"BlockComment", "x/* y ** / *z */w", "IDENT(x) IDENT(w)", ""},
    {"BlockCommentEndsAtTheFirstClose", "/* a */ b */", "IDENT(b) '*' '/'", ""},
    {"UnterminatedBlockCommentIsNoComment", "/* abc", "'/' '*' IDENT(abc)", ""},
    {"BlanksTabsCarriageReturns", " \t\r x \r\n y", "IDENT(x) IDENT(y)", ""},
    {"EmptyInput", "", "", ""},
    {"CommentsOnly", "// one\n-- two\n/* three\n*/\n", "", ""},
    {"UnknownCharactersAreReportedAndSkipped", "a#b@c%d^e`f\\g", "IDENT(a) IDENT(b) IDENT(c) IDENT(d) IDENT(e) IDENT(f) IDENT(g)",
     "Parse error in line 1: #\nParse error in line 1: @\nParse error in line 1: %\n"
     "Parse error in line 1: ^\nParse error in line 1: `\nParse error in line 1: \\\n"},
    {"FormFeedAndVerticalTab", "\f\v", "", "Parse error in line 1: \f\nParse error in line 1: \v\n"},
    {"OneReportPerByteOfAMultiByteCharacter", "\xc3\xa9", "",
     "Parse error in line 1: \xc3\nParse error in line 1: \xa9\n"},
    {"ZeroByteGivesAnEmptyReport", std::string("a\0b", 3), "IDENT(a) IDENT(b)",
     "Parse error in line 1: \n"},
    {"ReportsCarryTheLineNumber", "\n\n#\n", "", "Parse error in line 3: #\n"},
    {"LineBreaksInABlockCommentAreCounted", "/*\n\n*/#", "", "Parse error in line 3: #\n"},
    {"CarriageReturnLineFeedCountsOnce", "a\r\nb\r\n#", "IDENT(a) IDENT(b)",
     "Parse error in line 3: #\n"},
    {"LineCommentKeepsItsLineBreak", "-- x\n#", "", "Parse error in line 2: #\n"},
    {"UnterminatedCommentLinesCountWhenRescanned", "/* \n #", "'/' '*'",
     "Parse error in line 2: #\n"},
    {"ZeroBytesInABlockCommentDoNotStopTheLineCount", std::string("/*\0\n\0\n*/\n#", 10), "",
     "Parse error in line 4: #\n"},
    {"OpenersAfterAnUnterminatedOneAreNoCommentsEither", "/**/ a /* b\n/* c /* d",
     "IDENT(a) '/' '*' IDENT(b) '/' '*' IDENT(c) '/' '*' IDENT(d)", ""},
    {"ZeroBytesInBothKindsOfComments", std::string("/* \0 */ a // \0 b\n-- \0\nc", 23),
     "IDENT(a) IDENT(c)", ""},
    {"ZeroByteAfterAnUnterminatedOpenerIsReported", std::string("/* a\n\0", 6), "'/' '*' IDENT(a)",
     "Parse error in line 2: \n"},
    {"LineCommentsAfterAnUnterminatedOpener", "/* a // b\n-- c\n#", "'/' '*' IDENT(a)",
     "Parse error in line 3: #\n"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderScanner, testing::ValuesIn(scan_cases),
                         [](const testing::TestParamInfo<ScanCase>& info) {
                             // The case's name becomes the test's name.
                             return std::string(info.param.name);
                         });

TEST(ReaderScannerTokens, LineNumberIsTheLineOfTheTokenJustRead) {
    std::string out;
    std::vector<Token> tokens = scan("a\n/* x\n y */ b\n\n  c", &out);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].line, 1u);
    EXPECT_EQ(tokens[1].line, 3u);
    EXPECT_EQ(tokens[2].line, 5u);
}

// Tokens far longer than the scanner's input buffer come through whole.
TEST(ReaderScannerTokens, TokensLongerThanTheInputBuffer) {
    std::string name = "n" + std::string(100000, 'q');
    std::string digits(70000, '7');
    std::string comment = "/*" + std::string(50000, '\n') + "*/";
    std::string out;
    // The digits follow the comment's close with no blank between them, so the close alone ends
    // the comment. The comment itself yields no token, hence two tokens in all.
    std::vector<Token> tokens = scan(name + " " + comment + digits, &out);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].code, IDENT);
    EXPECT_EQ(tokens[0].text, name);
    EXPECT_EQ(tokens[1].code, INT);
    EXPECT_EQ(tokens[1].text, digits);
    EXPECT_EQ(tokens[1].line, 50001u);
}

// An unterminated comment longer than the input buffer still comes back as "/" and "*",
// and the line breaks in it count when its text is scanned again.
TEST(ReaderScannerTokens, UnterminatedCommentLongerThanTheInputBuffer) {
    std::string out;
    std::vector<Token> tokens = scan("/*" + std::string(100000, '\n') + "x", &out);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].code, '/');
    EXPECT_EQ(tokens[1].code, '*');
    EXPECT_EQ(tokens[1].line, 1u);
    EXPECT_EQ(tokens[2].text, "x");
    EXPECT_EQ(tokens[2].line, 100001u);
}

} // namespace
