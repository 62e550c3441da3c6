/*
 * Feeds whole model texts to the reader through read_model and checks, case by case, whether
 * yyparse accepts a text and runs the check, or rejects it with one syntax-error report naming the
 * line where parsing broke. Most cases are the ten-line template from model_text with one line
 * swapped by with_line or one part swapped by the with_ helpers, so the expected line is usually
 * the swapped line's number. Separate tests show that the check runs before a stray token after
 * the last item is reported. They also fix the longest invariant conjunction the parser stacks
 * hold before they report memory exhausted.
 */
#include "reader_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace reader_test;

// The template model with line `line` (counted from 1) replaced; an empty replacement
// removes the line's text but keeps the line break, so later lines keep their numbers.
std::string with_line(int line, const std::string& replacement) {
    // getline drops each line break, so every line gets "\n" back, the last one included; the
    // result then ends in a newline just as the template does.
    std::istringstream in(model_text(ModelParts()));
    std::string out, l;
    for (int n = 1; std::getline(in, l); ++n)
        out += (n == line ? replacement : l) + "\n";
    return out;
}

// The name becomes the test's name through the instantiation's name generator, so it must be
// unique and made of letters, digits and underscores only.
struct GrammarCase {
    const char* name;
    std::string text;
    int error_line; // 0: accepted
};

class ReaderGrammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(ReaderGrammar, AcceptsOrRejectsAtTheBreakingToken) {
    const GrammarCase& c = GetParam();
    ReadResult r = read_model(c.text);
    if (c.error_line == 0) {
        // Acceptance means yyparse answers 0, the check hook was called and nothing was printed.
        EXPECT_EQ(r.parse_result, 0);
        EXPECT_TRUE(r.checked);
        EXPECT_EQ(r.out, "");
    } else {
        // Rejection means yyparse answers 1, the check never ran, and standard output holds
        // exactly one report line.
        EXPECT_EQ(r.parse_result, 1);
        EXPECT_FALSE(r.checked);
        EXPECT_EQ(r.out,
                  "Parse error in line " + std::to_string(c.error_line) + ": syntax error\n");
    }
    // In neither outcome does the reader take an ending that would stop the process, so record_end
    // is never called.
    EXPECT_FALSE(r.ended);
}

// Two complete automata, each preceded by its own forbidden item, with no synclabs declarations
// and no transitions at all.
const std::string two_automata = "forbidden = A.{l1};\n"
                                 "automaton A var: x; loc l1: while true wait { x' == 1 }\n"
                                 "initially: l1; end\n"
                                 "forbidden = B.{l1};\n"
                                 "automaton B var: y; loc l1: while true wait { y' == 1 }\n"
                                 "initially: l1; end\n";

// clang-format off
const GrammarCase grammar_cases[] = {
    {"Template", model_text(ModelParts()), 0},
    {"ForbiddenBeforeTheAutomaton", "forbidden = A.{l2};\n" + with_line(10, ""), 0},
    {"TwoAutomataAndForbiddenItemsBetween", two_automata, 0},
    {"SemicolonAfterTheFlows", with_line(6, "loc l2: while true wait { x' == -1 & y' == 0 };"), 0},
    {"LocationWithoutTransitions", with_line(7, ""), 0},
    {"DeclarationsInAnyOrder", with_line(3, "synclabs: a, b; var: y, x; synclabs: c;"), 0},
    {"TransitionWithoutResets", with_line(5, "when true sync a goto l2;"), 0},
    {"NestedParenthesesAroundACondition", with_invariant("((x <= 10 & y >= 0))"), 0},
    {"TrueInParentheses", with_invariant("(true)"), 0},
    {"ParenthesisedExpressionContinued", with_invariant("((x) + y) - 2 x - - y <= 3"), 0},
    {"DoubleSidedAtom", with_invariant("-1 <= - x + 2 y <= 5.5e1"), 0},
    {"CommentsAnywhere",
     "/* head */ automaton A // a\nvar: x; -- b\nloc l1: while x /* c */ >= 0 wait { x' == 1 }\n"
     "initially: l1; end forbidden = A.{l1}; // end", 0},

    {"EmptyFile", "", 1},
    {"CommentsOnly", "// a\n/* b\n*/\n", 4},
    {"FalseAsAGuard", with_guard("false"), 5},
    {"FalseInsideAConjunction", with_invariant("x <= 3 & FALSE"), 4},
    {"EmptyFlowList", with_flows(""), 4},
    {"FlowWithSingleEquals", with_flows("x' = 1 & y' == 0"), 4},
    {"FlowOfAnExpression", with_flows("x' == y & y' == 0"), 4},
    {"EmptyResetList", with_resets(""), 5},
    {"ResetOfAVariable", with_resets("x' := y"), 5},
    {"EmptyVarDeclaration", with_line(2, "var: ;"), 2},
    {"TransitionWithoutSync", with_line(5, "when x >= 3 do { x' := 0 } goto l2;"), 5},
    {"SyncWithoutLabel", with_line(5, "when x >= 3 sync goto l2;"), 5},
    {"SecondInitially", with_line(9, "initially: l2; end"), 9},
    {"VarAfterTheFirstLocation", with_line(6, "var: z;"), 6},
    {"NoLocation", "automaton A var: x;\ninitially: l1; end", 2},
    {"MissingEnd", with_line(9, ""), 10},
    {"ParenthesisedConditionJoined", with_invariant("(x <= 10) & y >= 0"), 4},
    {"TrueJoined", with_invariant("true & x >= 0"), 4},
    {"NameAsBound", with_invariant("x >= y"), 4},
    {"OneSidedDoubleAtom", with_invariant("0 <= y & x <= 10"), 4},
    {"ConstantOnTheLeft", with_invariant("3 >= x"), 4},
    {"ChainWithGreaterEqual", with_invariant("5 >= x >= 1"), 4},
    {"ParenthesisedTermAfterPlus", with_invariant("x + (y) <= 3"), 4},
    {"StrictComparison", with_invariant("x < 3"), 4},
    {"Disjunction", with_invariant("x <= 3 | y <= 2"), 4},
    {"Negation", with_invariant("!(x <= 3)"), 4},
    {"TimesBetweenCoefficientAndName", with_invariant("2 * x <= 3"), 4},
    {"ForbiddenWithoutLocationBraces", with_line(10, "forbidden = A.l2;"), 10},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderGrammar, testing::ValuesIn(grammar_cases),
                         [](const testing::TestParamInfo<GrammarCase>& info) {
                             return std::string(info.param.name);
                         });

// The end of the input is recognised at the first token that cannot begin another item:
// the check runs before that token is reported.
TEST(ReaderGrammarEnd, StrayTokenAfterTheLastItemIsReportedAfterTheCheck) {
    ReadResult r = read_model(model_text(ModelParts()) + ";\n");
    EXPECT_TRUE(r.checked);
    EXPECT_EQ(r.parse_result, 1);
    EXPECT_EQ(r.out, "Parse error in line 11: syntax error\n");
}

// One location whose invariant is `atoms` simple atoms: each unfinished atom of the
// conjunction holds two stack entries.
std::string long_invariant(int atoms) {
    std::string invariant = "x >= 1";
    for (int i = 1; i < atoms; ++i)
        invariant += " & x >= 1";
    return "automaton A\nvar: x;\nloc l1: while " + invariant +
           " wait { x' == 1 }\ninitially: l1;\nend\nforbidden = A.{l1};\n";
}

TEST(ReaderGrammarStack, LongestConjunctionThatFits) {
    // Each atom stays a separate invariant entry, so the list size equals the atom count.
    ReadResult r = read_model(long_invariant(4994));
    EXPECT_EQ(r.parse_result, 0);
    ASSERT_TRUE(r.checked);
    EXPECT_EQ(r.checked_automaton->stateList.front().invariantList.size(), 4994u);
}

TEST(ReaderGrammarStack, OneAtomMoreExhaustsTheStacks) {
    // 4994 and 4995 bracket the limit exactly, so a change to the stack size or to the invariant
    // rules moves this boundary, and both tests must move together. Answer 2 is yyparse's result
    // for memory exhaustion.
    ReadResult r = read_model(long_invariant(4995));
    EXPECT_EQ(r.parse_result, 2);
    EXPECT_FALSE(r.checked);
    EXPECT_EQ(r.out, "Parse error in line 3: memory exhausted\n");
}

} // namespace
