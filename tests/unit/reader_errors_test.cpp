/*
 * Feeds faulty or unusual model texts to read_model and compares everything the reader prints.
 * That covers the parse reports with their line numbers, the ending message on standard output,
 * the warning on standard error, and whether the check ran or the run ended with status 0. Most
 * texts are the support template edited by replaced, or built from a ModelParts. ReaderModelErrors
 * goes through rejections and missing targets case by case, and ReaderTargets checks which
 * location the forbidden items select. The remaining tests check where the debug listing falls in
 * the output and that line numbers stay right with CR LF line breaks.
 */
#include "reader_test_support.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

using namespace reader_test;

// The template model with its text `from` replaced by `to`.
std::string replaced(const std::string& from, const std::string& to) {
    // Only the first occurrence of from is replaced. When from is missing, the EXPECT records a
    // failure naming it and the template comes back unchanged, so the case still runs.
    std::string text = model_text(ModelParts());
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The template without its forbidden item, for cases that want no target or that put the forbidden
// item before the automaton.
const std::string template_without_target = replaced("forbidden = A.{l2};\n", "");

// A block comment holding zero bytes between its two line breaks opens the invariant of
// l1 (line 4), so the invariant's unknown name stands on line 6 and the guard's on line 7.
std::string zero_bytes_in_a_comment() {
    ModelParts p;
    p.invariant = std::string("/*\0\n\0\n*/ q >= 1", 15);
    p.guard = "w >= 3";
    return model_text(p);
}

// Checked means the check received an automaton. Rejected ends with Syntax Error!, and NoTarget
// ends with the message that the target is not a location.
enum class Outcome { Checked, Rejected, NoTarget };

struct ErrorCase {
    const char* name;
    std::string text;
    const char* reports; // standard output before the ending
    Outcome outcome;
    // Expected standard error, which stays empty unless a forbidden item carries a condition and
    // draws the warning.
    const char* err = "";
};

class ReaderModelErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderModelErrors, ReportsAndEnding) {
    const ErrorCase& c = GetParam();
    ReadResult r = read_model(c.text);
    std::string ending;
    // Each way of ending prints its own last line on standard output, after all the reports.
    if (c.outcome == Outcome::Rejected)
        ending = "Syntax Error!\n";
    if (c.outcome == Outcome::NoTarget)
        ending = "The target is not a location!\n";
    EXPECT_EQ(r.out, c.reports + ending);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.checked, c.outcome == Outcome::Checked);
    // Every run that does not reach the check ends, and it ends with status 0 even when the model
    // is rejected.
    EXPECT_EQ(r.ended, c.outcome != Outcome::Checked);
    if (r.ended) {
        EXPECT_EQ(r.end_status, 0);
    }
}

// Expected on standard error when a forbidden item carries a condition, as the cases that set err
// show. A fault inside that condition is still reported on standard output.
const char* const warning = "Warning: the condition on the target location is ignored\n";

// clang-format off
const ErrorCase error_cases[] = {
    {"UnknownNameInATermAtItsLine", with_invariant("x <= 10 &\n q >= 1"),
     "Parse error in line 5: Unknown identifier 'q'.\n", Outcome::Rejected},
    {"UnknownNameInAResetAtTheNumber", with_resets("x' := 0 & q' :=\n 1"),
     "Parse error in line 6: Unknown identifier 'q'.\n", Outcome::Rejected},
    {"UnknownNameInASingleFlowAtTheNumber", with_flows("x' == 1 & y' == 0 & q' ==\n -2"),
     "Parse error in line 5: Unknown identifier 'q'.\n", Outcome::Rejected},
    {"UnknownNameInAFlowIntervalAtTheBracket", with_flows("q' == [0,\n 1\n] & x' == 1 & y' == 1"),
     "Parse error in line 6: Unknown identifier 'q'.\n", Outcome::Rejected},
    {"NamesAreCaseSensitive", with_invariant("X >= 1"),
     "Parse error in line 4: Unknown identifier 'X'.\n", Outcome::Rejected},
    {"MissingFlowAtTheClosingBrace", with_flows("x' == 1\n"),
     "Parse error in line 5: Location:l1 every continuous variable must have its flow condition!\n",
     Outcome::Rejected},
    {"UnknownFlowNameAlsoLeavesAVariableWithout", with_flows("x' == 1 & z' == 1"),
     "Parse error in line 4: Unknown identifier 'z'.\n"
     "Parse error in line 4: Location:l1 every continuous variable must have its flow condition!\n",
     Outcome::Rejected},
    {"TwoMissingFlowsGiveOneReport",
     "automaton A var: x, y, z;\nloc home: while true wait { y' == 1 }\n"
     "initially: home; end forbidden = A.{home};",
     "Parse error in line 2: Location:home every continuous variable must have its flow condition!\n",
     Outcome::Rejected},
    {"InitialLocationMissingAtItsName", replaced("initially: l1;", "initially:\n l9\n;"),
     "Parse error in line 9: Can't find the initial location!\n", Outcome::Rejected},
    {"TransitionToNoLocation", replaced("goto l2", "goto l9"), "", Outcome::Rejected},
    // The target, the initial location and a goto would each find another of the two.
    {"LocationDeclaredTwiceAtItsSecondName",
     "automaton A var: x;\nloc l: while x >= 1 wait { x' == 1 }\n"
     "loc\n l: while x >= 2\n wait { x' == 1 }\n"
     "loc l: while true wait { x' == 0 }\ninitially: l; end forbidden = A.{l};\n",
     "Parse error in line 4: Location l is declared a second time.\n"
     "Parse error in line 6: Location l is declared a second time.\n",
     Outcome::Rejected},
    {"LocationNamesAreEachAutomatonsOwn",
     "automaton A var: x; loc l: while true wait { x' == 1 } initially: l; end\n"
     "automaton B var: x; loc l: while true wait { x' == 1 } initially: l; end\n"
     "forbidden = B.{l};\n",
     "", Outcome::Checked},
    {"NoVarDeclaration",
     "automaton A loc l1: while true wait { x' == 1 } initially: l1; end forbidden = A.{l1};",
     "Parse error in line 1: Unknown identifier 'x'.\n", Outcome::Rejected},
    {"ReportsAccumulateInTextOrder", replaced("x <= 10", "q <= 10 & w >= 0"),
     "Parse error in line 4: Unknown identifier 'q'.\nParse error in line 4: Unknown identifier 'w'.\n",
     Outcome::Rejected},
    {"ZeroBytesInACommentKeepLaterReportsOnTheirLines", zero_bytes_in_a_comment(),
     "Parse error in line 6: Unknown identifier 'q'.\nParse error in line 7: Unknown identifier 'w'.\n",
     Outcome::Rejected},
    {"UnknownCharacterInsideTheAutomaton", replaced("synclabs: a;", "synclabs: a; #"),
     "Parse error in line 3: #\n", Outcome::Rejected},
    {"FaultySecondAutomaton",
     template_without_target + "automaton B var: v; loc l: while true wait { v' == 1 & w' == 1 }\n"
     "initially: l; end",
     "Parse error in line 10: Unknown identifier 'w'.\n", Outcome::Rejected},
    {"FaultBeforeAnAutomatonRejectsIt", "#\n" + model_text(ModelParts()),
     "Parse error in line 1: #\n", Outcome::Rejected},
    {"UnknownCharacterAfterTheLastEndStillChecks", replaced("{l2}", "{l2 # }"),
     "Parse error in line 10: #\n", Outcome::Checked},
    {"NoForbiddenItem", template_without_target, "", Outcome::NoTarget},
    {"ForbiddenItemsOnly", "forbidden = A.{l1};\nforbidden = A.{l2 & x >= 1};",
     "Parse error in line 2: Unknown identifier 'x'.\n", Outcome::NoTarget, warning},
    {"TargetNamesNoLocation", replaced("{l2}", "{l9}"), "", Outcome::NoTarget},
    {"TargetNamesATransition", replaced("{l2}", "{a}"), "", Outcome::NoTarget},
    {"ConditionOnTheTargetIsIgnored", replaced("{l2}", "{l2 & x >= 3 & y <= 1}"), "",
     Outcome::Checked, warning},
    {"ConditionOnTheTargetResolvesInTheLastAutomaton", replaced("{l2}", "{l2 & q >= 3}"),
     "Parse error in line 10: Unknown identifier 'q'.\n", Outcome::Checked, warning},
    {"ConditionOnTheTargetBeforeAnyAutomaton",
     "forbidden = A.{l2 & x >= 3};\n" + template_without_target,
     "Parse error in line 1: Unknown identifier 'x'.\n", Outcome::Rejected, warning},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderModelErrors, testing::ValuesIn(error_cases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // The case names become test names. A report cites the line of the
                             // token where the fault is found, such as the number after a reset's
                             // :=. A fault after the last end is reported, yet the model is still
                             // checked. The target's condition is resolved against the last
                             // automaton read, so x is unknown before any automaton.
                             return std::string(info.param.name);
                         });

struct TargetCase {
    const char* name;
    std::string text;
    int target_id;
};

class ReaderTargets : public testing::TestWithParam<TargetCase> {};

// Among several forbidden items, before or after the automaton and with or without a condition,
// the last one read picks the location. Its automaton name is not compared.
TEST_P(ReaderTargets, TheLastForbiddenItemNamesTheLocation) {
    ReadResult r = read_model(GetParam().text);
    ASSERT_TRUE(r.checked) << r.out;
    EXPECT_EQ(r.target_id, GetParam().target_id);
    EXPECT_EQ(r.parse_result, 0);
}

// In the template l1 is initial (ID 0) and l2 has ID 1.
// clang-format off
const TargetCase target_cases[] = {
    {"AfterTheAutomaton", model_text(ModelParts()), 1},
    {"BeforeTheAutomaton", "forbidden = A.{l2};\n" + template_without_target, 1},
    {"LaterItemWins", "forbidden = A.{l2};\n" + model_text(ModelParts()) + "forbidden = A.{l1};", 0},
    {"ConditionedItemCountsToo", model_text(ModelParts()) + "forbidden = A.{l1 & x >= 0};", 0},
    {"AutomatonNameIsNotCompared", replaced("A.{l2}", "B.{l2}"), 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderTargets, testing::ValuesIn(target_cases),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                             return std::string(info.param.name);
                         });

// The listing comes right after "end", before anything later in the file is read.
TEST(ReaderDebugListing, PrecedesReportsOfLaterItems) {
    // The true argument asks for the debug listing. {l2 # } puts an unknown character after the
    // automaton's end, which is reported while the model is still checked.
    ReadResult r = read_model(replaced("{l2}", "{l2 # }"), true);
    ASSERT_TRUE(r.checked);
    std::size_t listing = r.out.find("Automaton:A\n");
    std::size_t report = r.out.find("Parse error in line 10: #\n");
    ASSERT_NE(listing, std::string::npos) << r.out;
    ASSERT_NE(report, std::string::npos) << r.out;
    EXPECT_LT(listing, report);
}

TEST(ReaderDebugListing, PrecedesTheTargetLookup) {
    // Without a forbidden item the run ends after the listing, so the listing must come before the
    // ending message.
    ReadResult r = read_model(template_without_target, true);
    EXPECT_TRUE(r.ended);
    std::size_t listing = r.out.find("Automaton:A\n");
    ASSERT_NE(listing, std::string::npos) << r.out;
    std::size_t ending = r.out.find("The target is not a location!\n");
    ASSERT_NE(ending, std::string::npos) << r.out;
    EXPECT_LT(listing, ending);
}

TEST(ReaderDebugListing, NotPrintedForARejectedAutomaton) {
    // goto l9 rejects the automaton without a report, so standard output holds only the ending and
    // no listing of A.
    ReadResult r = read_model(replaced("goto l2", "goto l9"), true);
    EXPECT_EQ(r.out, "Syntax Error!\n");
}

// A fixture in CR LF form with comments of both kinds: faults are reported on the line
// where they stand.
TEST(ReaderFixtures, CarriageReturnLineFeedFileReportsTrueLines) {
    // VELKOR_TEST_FIXTURES must be a string literal, since it is joined to the relative path by
    // literal concatenation at compile time.
    const std::filesystem::path fixture = VELKOR_TEST_FIXTURES "/reader/crlf_comments.model";
    ASSERT_TRUE(std::filesystem::exists(fixture));
    const std::string text = test_support::read_file(fixture);
    // Fails if the fixture has lost its CR LF line breaks, which would leave the test reading only
    // LF input.
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    ReadResult r = read_model(text);
    EXPECT_EQ(r.out, "Parse error in line 13: Unknown identifier 'speed'.\nSyntax Error!\n");
}

} // namespace
