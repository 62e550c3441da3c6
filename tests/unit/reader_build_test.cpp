/*
 * Reads small model texts through read_model and checks what the reader builds from them: the
 * constraints of invariants and guards, reset values, flow rates, variable IDs, and the order and
 * IDs of locations and transitions. Most tests compose a text with xyz_model, block or model_text
 * and require r.checked. They then turn the checked automaton's lists into short strings with
 * describe, so one comparison covers order, coefficients and bounds. Each case of the
 * parameterised suites carries a name that becomes its test's name. Numbers are compared exactly
 * against their single-precision values widened to double.
 */
#include "reader_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace reader_test;

// "x:1 y:2 lo=1 up=5": the terms in order, then the bounds that are set.
std::string describe(const Constraint& c) {
    std::ostringstream s;
    for (const ParaVariable& t : c.pvlist)
        s << t.var->name << ":" << t.parameter << " ";
    if (c.haslower)
        s << "lo=" << c.lower << " ";
    if (c.hasupper)
        s << "up=" << c.upper << " ";
    // Every piece ends in a space, so the last one is dropped. A constraint with no terms and no
    // set bounds gives the empty string, and the check on empty keeps pop_back from being called
    // on it.
    std::string text = s.str();
    if (!text.empty())
        text.pop_back();
    return text;
}

// Keeps the list's order, so comparing with an expected vector checks the order in which the
// reader stored the constraints as well as their contents.
std::vector<std::string> describe(const std::list<Constraint>& list) {
    std::vector<std::string> out;
    for (const Constraint& c : list)
        out.push_back(describe(c));
    return out;
}

// One location over x, y and z with the given invariant; its target is that location.
std::string xyz_model(const std::string& invariant) {
    // Every variable gets a flow, since a location that leaves a variable without a flow condition
    // is rejected. The forbidden item names l1.
    return "automaton A\nvar: x, y, z;\nloc l1: while " + invariant +
           " wait { x' == 1 & y' == 1 & z' == 1 }\ninitially: l1;\nend\nforbidden = A.{l1};\n";
}

// The first location of the automaton handed to the check.
const State& first_location(const ReadResult& r) {
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void and this one returns a reference.
    EXPECT_TRUE(r.checked) << r.out;
    return r.checked_automaton->stateList.front();
}

// constraints holds describe's text for each invariant constraint, in the order the reader stores
// them.
struct ConditionCase {
    const char* name;
    const char* invariant;
    std::vector<std::string> constraints;
};

class ReaderConditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(ReaderConditions, BuildTheInvariant) {
    const ConditionCase& c = GetParam();
    ReadResult r = read_model(xyz_model(c.invariant));
    ASSERT_TRUE(r.checked) << r.out;
    EXPECT_EQ(describe(first_location(r).invariantList), c.constraints);
}

// clang-format off
const ConditionCase condition_cases[] = {
    {"ConjunctionInReverseTextOrder", "x >= 1 & x <= 3 & y == 0",
     {"y:1 lo=0 up=0", "x:1 up=3", "x:1 lo=1"}},
    {"ParenthesesKeepTheReverseOrder", "((x >= 1 & y >= 2))", {"y:1 lo=2", "x:1 lo=1"}},
    {"DoubleSidedAtom", "1 <= x + 2 y - z <= 5", {"x:1 y:2 z:-1 lo=1 up=5"}},
    {"DoubleSidedBoundsAreNotOrdered", "-2 <= -2 z <= -3", {"z:-2 lo=-2 up=-3"}},
    {"MinusBeforeANegativeCoefficient", "x - -2 y <= 0", {"x:1 y:2 up=0"}},
    {"LeadingMinus", "- x >= 0", {"x:-1 lo=0"}},
    {"ParenthesisedExpressionContinued", "(x + y) - z == 4", {"x:1 y:1 z:-1 lo=4 up=4"}},
    {"NestedParenthesesNegated", "((- x) - 3 z) + y <= 1", {"x:-1 z:-3 y:1 up=1"}},
    {"TermsAreNotMerged", "x + x - 0.5 x >= -2", {"x:1 x:1 x:-0.5 lo=-2"}},
    {"TrueGivesNoConstraint", "true", {}},
    {"TrueInParentheses", "((true))", {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderConditions, testing::ValuesIn(condition_cases),
                         [](const testing::TestParamInfo<ConditionCase>& info) {
                             // The case name becomes the test's suffix, so each name must be
                             // unique and made only of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(ReaderTransitions, GuardsInReverseOrderResetsInTextOrder) {
    ModelParts p;
    p.guard = "x >= 1 & x <= 3 & y == 0";
    // Resets keep text order while guards are reversed: y' := 1.5 comes out as y with lower and
    // upper both 1.5, ahead of x at -2.
    p.resets = "y' := 1.5 & x' := -2";
    ReadResult r = read_model(model_text(p));
    ASSERT_TRUE(r.checked) << r.out;
    const Transition& t = r.checked_automaton->transitionList.front();
    // x >= 1 & x <= 3 & y == 0 comes out as y == 0 first (an equality sets both bounds to 0), then
    // x <= 3 with only an upper bound, then x >= 1.
    EXPECT_EQ(describe(t.guardList),
              (std::vector<std::string>{"y:1 lo=0 up=0", "x:1 up=3", "x:1 lo=1"}));
    EXPECT_EQ(describe(t.resetList),
              (std::vector<std::string>{"y:1 lo=1.5 up=1.5", "x:1 lo=-2 up=-2"}));
    // The template's last transition is expected to have the single guard x == 0 and no resets.
    const Transition& back = r.checked_automaton->transitionList.back();
    EXPECT_EQ(describe(back.guardList), std::vector<std::string>{"x:1 lo=0 up=0"});
    EXPECT_TRUE(back.resetList.empty());
}

struct NumberCase {
    const char* text;
    double value;
};

// gtest finds this printer by argument-dependent lookup and uses it to show the parameter in
// failure messages as the number's text rather than as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.text;
}

class ReaderNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ReaderNumbers, AreReadInSinglePrecision) {
    const NumberCase& c = GetParam();
    ReadResult r = read_model(xyz_model(std::string("x <= ") + c.text));
    ASSERT_TRUE(r.checked) << r.out;
    // x <= text yields one constraint whose upper bound is the number read.
    const Constraint& bound = first_location(r).invariantList.front();
    // The comparison is exact and the expected values are float values, so a reading in double
    // precision fails here.
    EXPECT_EQ(bound.upper, c.value);
}

const double inf = std::numeric_limits<double>::infinity();

// Above 2^24 floats lie 2 apart, so 16777217 and 16777219 are ties that round to the even
// neighbours 16777216 and 16777220. 0.1 and 2.5e-3 become their nearest floats, and 1e-50 lies
// below the smallest positive float and becomes 0. Numbers well past the float range, 1e400
// included, become infinity with their sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderNumbers,
    testing::Values(NumberCase{"16777217", 16777216.0}, NumberCase{"16777219", 16777220.0},
                    NumberCase{"0.1", 0.100000001490116119384765625}, NumberCase{"-2.5", -2.5},
                    NumberCase{"2.5e-3", static_cast<double>(2.5e-3f)},
                    NumberCase{"3.4028235e38", 3.4028234663852886e38},
                    // Below 340282356779733661637539395458142568448, half a unit in the
                    // last place beyond the largest float, a number rounds to the largest
                    // float; from there on (a tie included) to infinity.
                    NumberCase{"3.40282356e38", 3.4028234663852886e38},
                    NumberCase{"340282356779733661637539395458142568448", inf},
                    NumberCase{"3.4028236e38", inf}, NumberCase{"1e39", inf},
                    NumberCase{"-1e39", -inf}, NumberCase{"1e400", inf}, NumberCase{"1e-50", 0.0}));

// Coefficients, reset values and flow rates take the same single-precision path.
TEST(ReaderNumberKinds, EveryKindOfNumberIsSinglePrecision) {
    // 0.1f widened to double differs from the double 0.1, so every check below fails if that
    // number is read in double precision.
    const double tenth = static_cast<double>(0.1f);
    ModelParts p;
    p.invariant = "0.1 x <= 1";
    // An interval flow fills lvalue and rvalue from its two ends, while a single rate sets both to
    // the same value, as y's -0.1 shows.
    p.flows = "x' == [0.1, 16777217] & y' == -0.1";
    // 1e39 lies beyond the largest float and is expected as an infinite upper bound of y's reset.
    p.resets = "x' := 0.1 & y' := 1e39";
    ReadResult r = read_model(model_text(p));
    ASSERT_TRUE(r.checked) << r.out;
    const State& l1 = first_location(r);
    EXPECT_EQ(l1.invariantList.front().pvlist.front().parameter, tenth);
    EXPECT_EQ(l1.flowList.front().lvalue, tenth);
    EXPECT_EQ(l1.flowList.front().rvalue, 16777216.0);
    EXPECT_EQ(l1.flowList.back().lvalue, -tenth);
    EXPECT_EQ(l1.flowList.back().rvalue, -tenth);
    const Transition& t = r.checked_automaton->transitionList.front();
    EXPECT_EQ(t.resetList.front().lower, tenth);
    EXPECT_EQ(t.resetList.back().upper, inf);
}

TEST(ReaderFlows, KeptInTextOrderRepeatsIncluded) {
    ModelParts p;
    // x has two flows and its first interval is reversed. The reader keeps both as written,
    // swapping nothing and dropping nothing.
    p.flows = "x' == [2, 1] & y' == 3 & x' == -0.5";
    ReadResult r = read_model(model_text(p));
    ASSERT_TRUE(r.checked) << r.out;
    std::vector<std::string> rates;
    for (const Changerate& f : first_location(r).flowList) {
        std::ostringstream s;
        s << f.var->name << "[" << f.lvalue << "," << f.rvalue << "]";
        rates.push_back(s.str());
    }
    EXPECT_EQ(rates, (std::vector<std::string>{"x[2,1]", "y[3,3]", "x[-0.5,-0.5]"}));
    // Neither the repeated flow nor the reversed interval draws a report.
    EXPECT_EQ(r.out, "");
}

// Terms, resets and flows point at the variable's one element in the automaton's list.
TEST(ReaderStructure, VariablesAreSharedNotCopied) {
    ModelParts p;
    p.invariant = "y - x <= 1";
    ReadResult r = read_model(model_text(p));
    ASSERT_TRUE(r.checked) << r.out;
    Automaton* a = r.checked_automaton;
    // The template declares x and then y, so front and back are their single elements. Each
    // variable pointer found in a term, flow or reset must equal one of these addresses.
    const Variable* x = &a->variableList.front();
    const Variable* y = &a->variableList.back();
    const State& l1 = a->stateList.front();
    // y - x keeps text order within the sum: y is the first term and x the last.
    EXPECT_EQ(l1.invariantList.front().pvlist.front().var, y);
    EXPECT_EQ(l1.invariantList.front().pvlist.back().var, x);
    EXPECT_EQ(l1.flowList.front().var, x);
    // The last reset of the template's first transition is expected to name y.
    EXPECT_EQ(a->transitionList.front().resetList.back().pvlist.front().var, y);
}

TEST(ReaderStructure, LocationsThenTransitionsInTextOrder) {
    // c's flows end with ';' and its transition follows. Each when clause belongs to the location
    // declared before it, as c-back->a shows.
    ReadResult r = read_model("automaton Sys var: v;\n"
                              "loc a: while true wait { v' == 1 }\n"
                              "  when true sync go goto b;\n"
                              "  when true sync stay goto a;\n"
                              "loc b: while true wait { v' == 1 }\n"
                              "loc c: while true wait { v' == 1 };\n"
                              "  when true sync back goto a;\n"
                              "initially: b;\nend\nforbidden = Sys.{c};\n");
    ASSERT_TRUE(r.checked) << r.out;
    Automaton* a = r.checked_automaton;
    EXPECT_EQ(a->automatonName, "Sys");
    std::vector<std::string> locations, transitions;
    for (const State& s : a->stateList)
        locations.push_back(s.name + (s.isInitial ? "*" : ""));
    for (const Transition& t : a->transitionList)
        transitions.push_back(t.from + "-" + t.label + "->" + t.to);
    // Locations keep text order, and * marks the initial one, chosen by initially: b.
    EXPECT_EQ(locations, (std::vector<std::string>{"a", "b*", "c"}));
    EXPECT_EQ(transitions, (std::vector<std::string>{"a-go->b", "a-stay->a", "c-back->a"}));
    // b is initial (0), a and c follow; the check gets c's ID and the step bound
    EXPECT_EQ(r.target_id, 2);
    EXPECT_EQ(r.bound, 7);
}

// A location with ";" after its flows is built exactly like one without.
TEST(ReaderStructure, SemicolonAfterTheFlowsChangesNothing) {
    std::string plain = model_text(ModelParts());
    std::string with_semicolon = plain;
    // Inserts ';' just after the flows; 8 is the length of "[0, 2] }".
    with_semicolon.replace(with_semicolon.find("[0, 2] }") + 8, 0, ";");
    std::vector<std::string> built[2];
    int i = 0;
    // Both texts go through the same collection, so built[0] and built[1] differ only if the
    // semicolon changes something.
    for (const std::string& text : {plain, with_semicolon}) {
        ReadResult r = read_model(text);
        ASSERT_TRUE(r.checked) << r.out;
        for (const State& s : r.checked_automaton->stateList)
            built[i].push_back(s.name + std::to_string(s.ID) + (s.isInitial ? "*" : ""));
        for (const Transition& t : r.checked_automaton->transitionList)
            built[i].push_back(t.from + t.label + t.to + std::to_string(t.ID));
        built[i].push_back("target " + std::to_string(r.target_id));
        ++i;
    }
    EXPECT_NE(with_semicolon, plain);
    EXPECT_EQ(built[0], built[1]);
    // Five entries are the template's two locations, its two transitions and the target line.
    // Checking the count keeps the two lists from matching merely because too little was built.
    EXPECT_EQ(built[0].size(), 5u);
}

struct VariableCase {
    const char* name;
    std::string text;
    std::vector<std::string> variables; // name:id of the checked automaton
};

class ReaderVariableIds : public testing::TestWithParam<VariableCase> {};

TEST_P(ReaderVariableIds, RunFromZeroInEveryAutomaton) {
    const VariableCase& c = GetParam();
    ReadResult r = read_model(c.text);
    ASSERT_TRUE(r.checked) << r.out;
    std::vector<std::string> variables;
    for (const Variable& v : r.checked_automaton->variableList)
        variables.push_back(v.name + ":" + std::to_string(v.id));
    EXPECT_EQ(variables, c.variables);
}

// One automaton with a single location l, written on one line. The flows must cover every declared
// variable, and the caller appends the forbidden item.
std::string block(const std::string& name, const std::string& declarations,
                  const std::string& flows) {
    return "automaton " + name + " " + declarations + " loc l: while true wait { " + flows +
           " } initially: l; end\n";
}

// clang-format off
const VariableCase variable_cases[] = {
    {"OneDeclaration", block("A", "var: x, y, z;", "x' == 1 & y' == 1 & z' == 1") +
     "forbidden = A.{l};", {"x:0", "y:1", "z:2"}},
    {"LaterDeclarationReplaces", block("A", "var: x, y; var: z;", "z' == 1") +
     "forbidden = A.{l};", {"z:0"}},
    {"RedeclarationInOtherOrder", block("A", "var: x, y; synclabs: a; var: y, x;",
     "x' == 1 & y' == 1") + "forbidden = A.{l};", {"y:0", "x:1"}},
    {"SecondAutomaton", block("A", "var: a, b;", "a' == 1 & b' == 1") +
     block("B", "var: x, y, z;", "x' == 1 & y' == 1 & z' == 1") + "forbidden = B.{l};",
     {"x:0", "y:1", "z:2"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderVariableIds, testing::ValuesIn(variable_cases),
                         [](const testing::TestParamInfo<VariableCase>& info) {
                             return std::string(info.param.name);
                         });

// The forbidden item names an automaton X that does not exist, yet the check still receives the
// last automaton read, B.
TEST(ReaderVariableIds, TheCheckGetsTheLastAutomaton) {
    ReadResult r = read_model(block("A", "var: a;", "a' == 1") + block("B", "var: b;", "b' == 1") +
                              "forbidden = X.{l};");
    ASSERT_TRUE(r.checked) << r.out;
    EXPECT_EQ(r.checked_automaton->automatonName, "B");
    // The automaton handed to the check is expected to be the same object as aut.
    EXPECT_EQ(r.checked_automaton, aut);
}

} // namespace
