#include "smv_model.h"
#include "support/worked_example_models.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// velkor's file of locations a (initial), b, t (target), transitions a->b, b->t, b->a and
// the stretch (a, b).
const std::string worked_example = test_support::worked_example_state_model;

using Indexes = std::vector<std::size_t>;

TEST(SmvReader, WorkedExample) {
    // Indexes follow declaration order (a = 0, b = 1, t = 2); b's successors {2, 0} keep the order
    // of its case line {s_t,s_a}.
    const SmvModel m = parse_smv_model(worked_example);
    EXPECT_EQ(m.locations, (std::vector<std::string>{"a", "b", "t"}));
    EXPECT_EQ(m.initial, 0u);
    EXPECT_EQ(m.target, 2u);
    EXPECT_EQ(m.successors, (std::vector<Indexes>{{1}, {2, 0}, {2}}));
    EXPECT_EQ(m.stretches, (std::vector<Indexes>{{0, 1}}));
    EXPECT_EQ(m.property, "!((G !(a&X b))&(F t))");
}

// Here "X&X X&X X state" is the stretch X, X, state: the n-th location of a stretch stands under
// n-1 "X " operators, so a location named X is told apart from the operator by position, giving
// {0, 0, 1}.
TEST(SmvReader, NamesThatLookLikeOperatorsAndRepeatedSuccessors) {
    const std::string text = "MODULE main\nVAR\n"
                             "X  : boolean;\nstate  : boolean;\n$q?~1  : boolean;\n"
                             "state :{s_X,s_state,s_$q?~1};\n"
                             "LTLSPEC !((G !(X&X X&X X state))&(G !($q?~1))&(F state))\n"
                             "INVAR ((state=s_X)->X&!state&!$q?~1)&"
                             "((state=s_state)->!X&state&!$q?~1)&"
                             "((state=s_$q?~1)->!X&!state&$q?~1)\n"
                             "ASSIGN\ninit(state) := s_$q?~1;\nnext(state) :=\ncase\n"
                             "state = s_X: {s_state,s_state,s_X};\n"
                             "state = s_state: s_state;\n"
                             "state = s_$q?~1: s_X;\n"
                             "TRUE : state;\nesac;";
    const SmvModel m = parse_smv_model(text);
    EXPECT_EQ(m.locations, (std::vector<std::string>{"X", "state", "$q?~1"}));
    EXPECT_EQ(m.stretches, (std::vector<Indexes>{{0, 0, 1}, {2}}));
    // The repeat in {s_state,s_state,s_X} is kept, giving {1, 1, 0}.
    EXPECT_EQ(m.successors, (std::vector<Indexes>{{1, 1, 0}, {1}, {0}}));
    EXPECT_EQ(m.initial, 2u);
    EXPECT_EQ(m.target, 1u);
}

struct MalformedCase {
    const char* what;
    // Only the first occurrence is replaced, so each case is one edit of the worked example.
    std::string from; // the first occurrence of this in the worked example ...
    std::string to;   // ... replaced by this
    const char* message;
};

// Positions are 1-based in the edited text. For "carriage return", "MODULE main" fills columns 1
// to 11, so the \r at column 12 stands where a line break is expected; for "next operator too
// many", the second location of a stretch expects exactly one X, and the extra one is reported at
// column 20.
TEST(SmvReader, RejectsEverythingOutsideTheShape) {
    const MalformedCase cases[] = {
        {"empty file", worked_example, "", "1:1: expected \"MODULE main\""},
        {"carriage return", "MODULE main\n", "MODULE main\r\n", "1:12: expected a line break"},
        {"line break at the end", "esac;", "esac;\n",
         "17:6: expected the end of the file after \"esac;\""},
        {"cut short", "TRUE : state;\nesac;", "TRUE : state;\n", "17:1: expected \"esac;\""},
        {"one blank before the colon", "b  :", "b :", "4:2: expected \"  : boolean;\""},
        {"a name with a minus", "b  : boolean;", "b-c  : boolean;",
         "4:2: expected \"  : boolean;\""},
        {"a declaration without name", "b  : boolean;", "  : boolean;", "4:1: expected a name"},
        {"location declared twice", "t  : boolean;", "a  : boolean;",
         "5:1: location a is declared twice"},
        {"values in another order", "{s_a,s_b,s_t}", "{s_b,s_a,s_t}", "6:9: expected s_a"},
        {"a value too many", "{s_a,s_b,s_t}", "{s_a,s_b,s_t,s_u}", "6:20: expected \"};\""},
        {"no location at all", "a  : boolean;\nb  : boolean;\nt  : boolean;\n", "",
         "3:9: expected a location declared as \"<name>  : boolean;\""},
        {"undeclared location in a stretch", "X b))&", "X z))&",
         "7:20: z is not a declared location"},
        {"next operator missing", "(a&X b)", "(a&b)", "7:18: expected \"X \""},
        {"next operator too many", "(a&X b)", "(a&X X b)",
         "7:20: expected a location under 1 X operators"},
        {"empty stretch", "(G !(a&X b))", "(G !())", "7:16: expected a name"},
        {"stretch not followed by a conjunction", "b))&(F", "b))(F", "7:21: expected \"))&\""},
        {"undeclared target", "(F t)", "(F z)", "7:27: z is not a declared location"},
        {"negation missing", "->a&!b&!t", "->a&b&!t", "8:23: expected \"!\""},
        {"own boolean negated", "->a&!b&!t", "->!a&!b&!t", "8:21: expected a without \"!\""},
        {"groups in another order", "((state=s_a)->a&!b&!t)&((state=s_b)->!a&b&!t)",
         "((state=s_b)->!a&b&!t)&((state=s_a)->a&!b&!t)", "8:15: expected s_a"},
        {"undeclared initial location", "init(state) := s_a", "init(state) := s_q",
         "10:18: q is not a declared location"},
        {"case line missing", "state = s_b: {s_t,s_a};\n", "", "14:9: expected s_b"},
        {"undeclared successor", "{s_t,s_a}", "{s_t,s_z}", "14:21: z is not a declared location"},
        {"empty successor set", "{s_b}", "{}", "13:15: expected \"s_\""},
        {"blank after the comma", "{s_t,s_a}", "{s_t, s_a}", "14:19: expected \"s_\""},
        {"default line missing", "TRUE : state;\n", "", "16:1: expected \"TRUE : state;\""},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = worked_example;
        const std::size_t at = text.find(c.from);
        // Without this the case would run on the unedited example and test nothing.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        try {
            parse_smv_model(text);
            // Reached only when no exception was thrown; the message must then match exactly.
            ADD_FAILURE() << "accepted";
        } catch (const SmvSyntaxError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
