// The translator stand-in: what it accepts, how it reports faults, and what its circuit
// means, decided by the checker stand-in.
#include "onehot_model.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/worked_example_models.h"
#include "tool_runs.h"

#include <gtest/gtest.h>

namespace {

using test_support::write_file;

// velkor-iimc's file of locations a (initial), b, t (target), transitions a->b, b->t, b->a
// and the stretch (a, b).
const std::string worked_example = test_support::worked_example_one_hot_model;

// Replaces only the first occurrence; an absent pattern throws, so a case cannot quietly test the
// unchanged fixture.
std::string replaced(std::string text, const std::string& old, const std::string& by) {
    std::size_t at = text.find(old);
    if (at == std::string::npos)
        throw std::logic_error("fixture lacks " + old);
    return text.replace(at, old.size(), by);
}

// The worked example with its property line replaced.
std::string with_property(const std::string& property) {
    // The pattern must match the fixture's property line character for character, or replaced
    // throws.
    return replaced(worked_example, "LTLSPEC !((G !(a&X b))&(F t))", property);
}

// A stretch element stores its count of X operators as offset and the variable's index as var, so
// b in a&X b is offset 1, var 1. invariant[1] is the disjunct (!a&b&!t), and trans[1] is b's rule
// with next targets t then a, in file order.
TEST(SmvToAigParse, WorkedExample) {
    OneHotModel m = parse_onehot_model(worked_example);
    EXPECT_EQ(m.vars, (std::vector<std::string>{"a", "b", "t"}));
    EXPECT_EQ(m.init, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m.target, 2);
    ASSERT_EQ(m.stretches.size(), 1u);
    ASSERT_EQ(m.stretches[0].size(), 2u);
    EXPECT_EQ(m.stretches[0][1].offset, 1);
    EXPECT_EQ(m.stretches[0][1].var, 1);
    ASSERT_EQ(m.invariant.size(), 3u);
    EXPECT_TRUE(m.invariant[1][0].negated);
    EXPECT_FALSE(m.invariant[1][1].negated);
    ASSERT_EQ(m.trans.size(), 3u);
    EXPECT_EQ(m.trans[1].next, (std::vector<int>{2, 0}));
}

// velkor's names may hold $, ? and ~, begin with a double quote, or be words that the
// subset itself uses: they must all come through.
const std::string odd_names =
    "MODULE main\nVAR\n"
    "init  : boolean;\nX  : boolean;\nF  : boolean;\n"
    "G  : boolean;\nLTLSPEC  : boolean;\n\"q?~$  : boolean;\n"
    "LTLSPEC !((G !(init&X X&X X F))&(G !(X&X X X))&(F \"q?~$))\n"
    "INVAR (init&!X&!F&!G&!LTLSPEC&!\"q?~$)|(!init&X&!F&!G&!LTLSPEC&!\"q?~$)|"
    "(!init&!X&F&!G&!LTLSPEC&!\"q?~$)|(!init&!X&!F&G&!LTLSPEC&!\"q?~$)|"
    "(!init&!X&!F&!G&LTLSPEC&!\"q?~$)|(!init&!X&!F&!G&!LTLSPEC&\"q?~$)\n"
    "ASSIGN\ninit(init) := TRUE;\ninit(X) := FALSE;\ninit(F) := FALSE;\n"
    "init(G) := FALSE;\ninit(LTLSPEC) := FALSE;\ninit(\"q?~$) := FALSE;\n"
    "TRANS init -> (next(X)|next(G));\nTRANS X -> (next(F)|next(X));\n"
    "TRANS F -> (next(\"q?~$));\nTRANS G -> (next(LTLSPEC));\n"
    "TRANS LTLSPEC -> (next(\"q?~$));\nTRANS \"q?~$ -> next(\"q?~$)\n";

// In a property, X, F and G act as operators except as the last word of a chain: X X F is variable
// F at offset 2, and in X&X X X the element X X X is variable X at offset 2.
TEST(SmvToAigParse, NamesOfTheModelLanguage) {
    OneHotModel m = parse_onehot_model(odd_names);
    EXPECT_EQ(m.vars, (std::vector<std::string>{"init", "X", "F", "G", "LTLSPEC", "\"q?~$"}));
    EXPECT_EQ(m.target, 5);
    ASSERT_EQ(m.stretches.size(), 2u);
    ASSERT_EQ(m.stretches[0].size(), 3u);
    EXPECT_EQ(m.stretches[0][1].offset, 1);
    EXPECT_EQ(m.stretches[0][1].var, 1);
    EXPECT_EQ(m.stretches[0][2].offset, 2);
    EXPECT_EQ(m.stretches[0][2].var, 2);
    ASSERT_EQ(m.stretches[1].size(), 2u);
    EXPECT_EQ(m.stretches[1][1].offset, 2);
    EXPECT_EQ(m.stretches[1][1].var, 1);
    EXPECT_EQ(m.trans[0].next, (std::vector<int>{1, 3}));
}

// Fixture lines count from 1: MODULE 1, VAR 2, declarations 3 to 5, LTLSPEC 6, INVAR 7, ASSIGN 8,
// init 9 to 11, TRANS 12 to 14. A fault seen only at the next token takes that token's line, so
// the unclosed property is reported on 7, and with init(b) dropped, the TRANS a now on 11.
TEST(SmvToAigParse, FaultsNameTheirLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"", 1, "expected 'MODULE', found the end of the file"},
        {replaced(worked_example, "b  : boolean;", "a  : boolean;"), 4,
         "variable a declared twice"},
        {replaced(worked_example, "b  : boolean;", "b  : 0..3;"), 4, "expected 'boolean'"},
        {replaced(worked_example, "TRANS b -> (next(t)", "TRANS b -> (next(u)"), 13,
         "undeclared variable u"},
        {with_property("LTLSPEC !((G !(a&X b)))"), 6, "no (F ...)"},
        {with_property("LTLSPEC !((F a)&(F t))"), 6, "more than one (F ...)"},
        {with_property("LTLSPEC !((G !(a&X b))&(F t)"), 7, "expected ')'"},
        {replaced(worked_example, "init(b) := FALSE;\n", ""), 11, "variable b has no init value"},
        {replaced(worked_example, "init(b) := FALSE;", "init(a) := FALSE;"), 10,
         "variable a has two init values"},
        {replaced(worked_example, "init(t) := FALSE;", "init(t) := 0;"), 11,
         "expected TRUE or FALSE"},
        {replaced(worked_example, "(next(b));", "(next(b);"), 12, "expected ')'"},
        {worked_example + "TRANS t -> next(t);\nSPEC x\n", 16, "expected TRANS or the end"},
        {replaced(worked_example, "INVAR (a&!b&!t)|", "INVAR (a&!b&!t)=|"), 7,
         "unexpected character '='"},
    };
    // Only ModelError is caught; both the reported line and a part of the message must match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_onehot_model(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ModelError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The meaning of the circuit: "0" when no infinite run from the initial state reaches
// the target without a stretch, "1" when one does.
TEST(SmvToAigMeaning, DecidedByTheChecker) {
    // The fixture's graph is a->b, b->t, b->a. Stretch (b, t) leaves only a, b, a, b, so 0, while
    // (b, a) keeps a, b, t open, so 1. With (a, X X t), t is always two steps after a, since only
    // a leads to b, so 0. With (t, X a), t never leaves, so the stretch never completes and the
    // answer is 1.
    struct Case {
        std::string name;
        std::string text;
        std::string digit;
    };
    // The fixture with t as the only initial location instead of a.
    const std::string target_initial =
        replaced(replaced(worked_example, "init(a) := TRUE;", "init(a) := FALSE;"),
                 "init(t) := FALSE;", "init(t) := TRUE;");
    // In the dead end case t must move to b but b's INVAR disjunct is gone, so the run stops. With
    // two TRANS rules for a, both must hold: next needs b and t together, which the INVAR forbids.
    // The single rule a->t alone would have given 1.
    const Case cases[] = {
        {"the only way on is forbidden", worked_example, "0"},
        {"no stretch", with_property("LTLSPEC !((F t))"), "1"},
        {"a stretch off every route", with_property("LTLSPEC !((G !(b&X a))&(F t))"), "1"},
        {"the last step forbidden", with_property("LTLSPEC !((G !(b&X t))&(F t))"), "0"},
        {"three steps forbidden", with_property("LTLSPEC !((G !(a&X b&X X t))&(F t))"), "0"},
        {"a gap in the stretch", with_property("LTLSPEC !((G !(a&X X t))&(F t))"), "0"},
        {"a loop around the stretch is no way out",
         with_property("LTLSPEC !((G !(b&X a))&(G !(a&X b&X X t))&(F t))"), "0"},
        {"the stretch holds at the first step", with_property("LTLSPEC !((G !(a))&(F t))"), "0"},
        {"the target is the initial location", with_property("LTLSPEC !((F a))"), "1"},
        {"the target is initial and forbidden",
         replaced(target_initial, "(G !(a&X b))&", "(G !(t))&"), "0"},
        // The run goes on after the target, which it never leaves.
        {"the stretch follows the target", with_property("LTLSPEC !((G !(t&X t))&(F t))"), "0"},
        {"the stretch ends at the target", with_property("LTLSPEC !((G !(t&X a))&(F t))"), "1"},
        // The inputs choose the next state; a choice that breaks a rule ends the run.
        {"the invariant shuts the target out",
         replaced(with_property("LTLSPEC !((F t))"), "|(!a&!b&t)", ""), "0"},
        {"no state fits the init values",
         replaced(with_property("LTLSPEC !((F a))"), "init(a) := TRUE;", "init(a) := FALSE;"), "0"},
        {"a dead end after the target",
         replaced(replaced(target_initial, "TRANS t -> next(t)", "TRANS t -> next(b)"),
                  "|(!a&b&!t)", ""),
         "0"},
        {"two rules for one variable hold together", worked_example + "TRANS a -> next(t)\n", "0"},
        // The target lies behind locations named like words of the subset (init, G and the
        // property keyword) and behind init, X, X, F (one X or three or more make a stretch).
        {"names that are words of the subset", odd_names, "1"},
        {"the same names, every route cut",
         replaced(odd_names, "(F \"q?~$)", "(G !(G))&(G !(X&X X))&(F \"q?~$)"), "0"},
        {"the same names, one route left", replaced(odd_names, "(F \"q?~$)", "(G !(G))&(F \"q?~$)"),
         "1"},
        {"a location declared last starts",
         "MODULE main\nVAR\nt  : boolean;\na  : boolean;\nLTLSPEC !((F t))\n"
         "INVAR (t&!a)|(!t&a)\nASSIGN\ninit(t) := FALSE;\ninit(a) := TRUE;\n"
         "TRANS t -> next(t)\nTRANS a -> (next(t));\n",
         "1"},
    };
    // Both programs must exit with 0 before the answer is compared; the checker prints the digit
    // and a line feed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckerRun run = translate_and_check(c.text);
        ASSERT_EQ(run.translator_status, 0) << run.translator_err;
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.digit + "\n");
    }
}

// The good file's name has a space, and -L names a program that does not exist, yet translation
// succeeds with an empty error stream and output starting with "aig ".
TEST(SmvToAigProgram, CommandLineAndFaults) {
    ScratchDirectory dir;
    const std::string good = dir.path() + "/good model.smv";
    const std::string bad = dir.path() + "/bad.smv";
    write_file(good, worked_example);
    write_file(bad, replaced(worked_example, "TRANS a", "TRANS z"));

    ProgramRun run = run_program(VELKOR_SMVTOAIG, {"-L", "/nowhere/ltl2smv", good}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.compare(0, 4, "aig "), 0);
    EXPECT_EQ(run.err, "");

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each failure exits with 1, prints nothing on standard output and names its cause; a model
    // fault gives file and line, 12 being TRANS z after the replacement.
    const Case cases[] = {
        {{}, "usage: velkor-smvtoaig"},
        {{"-L"}, "usage: velkor-smvtoaig"},
        {{good, good}, "usage: velkor-smvtoaig"},
        {{"-L", "x", dir.path() + "/missing.smv"}, "cannot open " + dir.path() + "/missing.smv"},
        {{"-L", "x", bad}, "velkor-smvtoaig: " + bad + ":12: undeclared variable z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        ProgramRun failed = run_program(VELKOR_SMVTOAIG, c.args, dir.path());
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.out, "");
        EXPECT_NE(failed.err.find(c.err), std::string::npos) << failed.err;
    }
}

} // namespace
