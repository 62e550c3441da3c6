/*
 * Drives Verification::CheckTheProblem on small automata built in memory with PathModel and checks
 * its answers: 0 when the path can be followed, 1 when it cannot, with pathStart and pathEnd
 * marking the stretch that fails, and 2 on modelling or encoding errors. check() numbers the model
 * if needed, turns names into IDs and captures stderr around the call, so each test can compare
 * the answer and the whole message. The tests that change the global algorithm setting hold a
 * SettingsGuard so the setting is restored afterwards. The name-reading cases reach private
 * helpers through VerificationTestAccess.
 */
#include "settings.h"
#include "support/settings_guard.h"
#include "verification_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lptest::chainModel;
using lptest::none;
using lptest::PathModel;

// Restores the process-wide root algorithm setting when a test ends.
struct Checked {
    // The answer of CheckTheProblem: 0, 1 or 2 as the tests below expect.
    int result;
    // Everything written to stderr during the call; tests compare it whole, so an empty string
    // means no message at all.
    std::string errors;
};

Checked check(Verification& v, PathModel& m, const std::vector<std::string>& path) {
    Automaton& a = m.automaton();
    // An empty stateMap is taken to mean finish() has not run yet, and path() below needs the IDs
    // that finishing assigns.
    if (a.stateMap.empty())
        m.finish();
    std::vector<int> ids = m.path(path);
    // Capture begins right before the call, so only the check's own messages end up in errors.
    testing::internal::CaptureStderr();
    const int result = v.CheckTheProblem(&a, ids.data(), static_cast<int>(ids.size()));
    return {result, testing::internal::GetCapturedStderr()};
}

// Protected fields, read the way the search reads them.
class Checker : public Verification {
public:
    // The tests read these only after an answer of 1; a later feasible or failed check leaves them
    // unchanged, as FeasibleAndFailedChecksKeepTheLastStretch shows.
    int start() const { return pathStart; }
    int end() const { return pathEnd; }
};

// The stretch names read back from the members of a subset.
TEST(VerificationNames, VariableIndexIsTheLastField) {
    // The field after the last underscore is read as a number: leading blanks and a sign are
    // accepted and trailing characters are ignored ("A_t_8x" gives 8, "A_t_007" gives 7). A name
    // without digits there gives 0, and a name with no underscore is read whole ("15" gives 15).
    const std::pair<const char*, int> cases[] = {
        {"A_v_2_7", 7}, {"A_t_12", 12}, {"my_aut_t_4", 4}, {"15", 15},
        {"abc", 0},     {"", 0},        {"A_t_", 0},       {"A_t_ 9", 9},
        {"A_t_-3", -3}, {"A_t_+5", 5},  {"A_t_007", 7},    {"A_t_8x", 8},
    };
    Verification v;
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(VerificationTestAccess::varIndex(v, name), expected) << name;
}

TEST(VerificationNames, ConstraintIndexesAreTheFirstTwoFields) {
    // A single field fills both results ("5" gives 5 and 5), a third field is ignored, and an
    // empty or non-numeric field reads as 0 ("3_" gives 3 and 0, "_7" gives 0 and 7).
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"3_4", {3, 4}}, {"5", {5, 5}}, {"3_4_9", {3, 4}}, {"3_", {3, 0}},
        {"a_b", {0, 0}}, {"", {0, 0}},  {"_7", {0, 7}},    {"12_13", {12, 13}},
    };
    Verification v;
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(VerificationTestAccess::conIndex(v, name), expected) << name;
}

// getAlgorithm stays empty until a check has run. Settings 0 to 2 name a method, and every other
// value, including -1 and 99, reads as Auto.
TEST(VerificationAlgorithm, SettingSelectsTheTextAndAnyOtherValueIsAuto) {
    test_support::SettingsGuard restore;
    const std::pair<int, const char*> cases[] = {
        {0, "Concurrent"}, {1, "Primal"}, {2, "Dual"}, {3, "Auto"}, {-1, "Auto"}, {99, "Auto"},
    };
    for (const auto& [setting, text] : cases) {
        algorithm = setting;
        // A one-location path needs no program variables, so the check answers 0 and only the
        // algorithm text changes.
        PathModel m("A", {"x"});
        m.location("s0");
        Verification v;
        EXPECT_EQ(v.getAlgorithm(), "");
        EXPECT_EQ(check(v, m, {"s0"}).result, 0);
        EXPECT_EQ(v.getAlgorithm(), text);
    }
}

// Nothing resets x on t1, so encoding fails. The answer is 2, and no algorithm is recorded because
// no program was solved.
TEST(VerificationAlgorithm, StaysEmptyWhileEveryCheckFailsInTheEncoding) {
    PathModel m = chainModel("A", {"x"}, 1);
    Verification v;
    const Checked c = check(v, m, {"s0", "t1", "s1"});
    EXPECT_EQ(c.result, 2);
    EXPECT_EQ(c.errors, "error:some variable is not initalized!\n");
    EXPECT_EQ(v.getAlgorithm(), "");
}

// A chain s0 .. s5 with a clock x reset on every step (so every stay lasts at most 1
// while x <= 1) and a total time z; the guard into s4 asks for more time than three
// stays can give.
PathModel timedChain(bool extraFirstStep, double neededTime) {
    PathModel m = chainModel("A", {"x", "z"}, 6);
    for (int k = 1; k <= 6; ++k)
        m.reset("t" + std::to_string(k), "x", 0);
    const int first = extraFirstStep ? 2 : 1; // z starts on this step
    m.reset("t1", "z", 0);
    if (extraFirstStep)
        m.reset("t2", "z", 0);
    // Only the three stays after z's last reset get rate-1 flows and x <= 1. Other locations have
    // no flow, which keeps values constant, so z can gain at most 3 before the guard: 3 is
    // reachable and 3.5 is not.
    for (int k = first; k < first + 3; ++k) {
        const std::string loc = "s" + std::to_string(k);
        m.flow(loc, "x", 1, 1);
        m.flow(loc, "z", 1, 1);
        m.invariant(loc, {{1, "x"}}, none, 1);
    }
    // With neededTime 3.5 the failing stretch covers positions 0 to 4, or 1 to 5 when z starts one
    // step later, as the cases below expect.
    m.guard("t" + std::to_string(first + 3), {{1, "z"}}, neededTime, none);
    return m;
}

// The shared path s0 t1 s1 ... t6 s6 for the timedChain models.
const std::vector<std::string> kChainPath = lptest::chainPath(6);

TEST(VerificationCheck, PathsAndTheirForbiddenStretches) {
    // The loop below sets the global algorithm; the guard puts the old setting back when the test
    // ends.
    test_support::SettingsGuard restore;
    struct Case {
        const char* what;
        PathModel (*build)();
        std::vector<std::string> path;
        // start and end are compared only when result is 1, so the -1 given for feasible cases is
        // never checked.
        int result, start, end;
    };
    const Case cases[] = {
        {"one location",
         [] {
             PathModel m("A", {"x"});
             m.location("s0");
             return m;
         },
         {"s0"},
         0,
         -1,
         -1},
        {"time enough", [] { return timedChain(false, 3); }, kChainPath, 0, -1, -1},
        {"too little time", [] { return timedChain(false, 3.5); }, kChainPath, 1, 0, 4},
        {"too little time later", [] { return timedChain(true, 3.5); }, kChainPath, 1, 1, 5},
        {"entry above the invariant, flow back down",
         [] {
             // x enters s2 at 10, above x <= 5, while its flow would bring it back down. The
             // expected stretch 1 to 2 shows that the invariant must already hold on entry.
             PathModel m = chainModel("A", {"x"}, 2);
             m.reset("t1", "x", 0);
             m.reset("t2", "x", 10);
             m.flow("s2", "x", -1, -1);
             m.invariant("s2", {{1, "x"}}, none, 5);
             return m;
         },
         {"s0", "t1", "s1", "t2", "s2"},
         1,
         1,
         2},
        {"first location entered above its invariant",
         [] {
             PathModel m = chainModel("A", {"x"}, 1);
             m.reset("t1", "x", 10);
             m.flow("s1", "x", -1, -1);
             m.invariant("s1", {{1, "x"}}, none, 5);
             return m;
         },
         {"s0", "t1", "s1"},
         1,
         0,
         1},
        {"first guard restricts nothing",
         [] {
             // Guards on t1 act on the free copies of position 0, so x >= 100 there restricts
             // nothing and the path is feasible.
             PathModel m = chainModel("A", {"x"}, 1);
             m.reset("t1", "x", 0);
             m.guard("t1", {{1, "x"}}, 100, none);
             return m;
         },
         {"s0", "t1", "s1"},
         0,
         -1,
         -1},
        {"first guard contradicts itself",
         [] {
             // 5 <= x <= 3 holds for no value, so the step fails even though the copies are
             // unbounded.
             PathModel m = chainModel("A", {"x"}, 1);
             m.reset("t1", "x", 0);
             m.guard("t1", {{1, "x"}}, 5, 3);
             return m;
         },
         {"s0", "t1", "s1"},
         1,
         0,
         1},
        {"first guards contradict each other",
         [] {
             // x + y <= 1 and x + y >= 2 cannot both hold, so the stretch 0 to 1 fails.
             PathModel m = chainModel("A", {"x", "y"}, 1);
             m.reset("t1", "x", 0);
             m.reset("t1", "y", 0);
             m.guard("t1", {{1, "x"}, {1, "y"}}, none, 1);
             m.guard("t1", {{1, "x"}, {1, "y"}}, 2, none);
             return m;
         },
         {"s0", "t1", "s1"},
         1,
         0,
         1},
        {"guard meets a reset exactly",
         [] {
             // A reset to 10 meets x >= 10 exactly, so the path is feasible.
             PathModel m = chainModel("A", {"x"}, 2);
             m.reset("t1", "x", 10);
             m.guard("t2", {{1, "x"}}, 10, none);
             return m;
         },
         {"s0", "t1", "s1", "t2", "s2"},
         0,
         -1,
         -1},
        {"guard misses a reset in single precision",
         [] {
             PathModel m = chainModel("A", {"x"}, 2);
             m.reset("t1", "x", 10);
             // The guard bound, taken through float, lies just above 10, so it exceeds the reset
             // value and the stretch 0 to 2 fails.
             m.guard("t2", {{1, "x"}}, static_cast<double>(10.000001f), none);
             return m;
         },
         {"s0", "t1", "s1", "t2", "s2"},
         1,
         0,
         2},
    };
    // Each case runs under settings 0 and 1, so both methods must give the same answer and
    // stretch.
    for (int setting : {0, 1}) {
        algorithm = setting;
        for (const Case& c : cases) {
            PathModel m = c.build();
            Checker v;
            const Checked r = check(v, m, c.path);
            SCOPED_TRACE(testing::Message() << c.what << ", algorithm " << setting);
            EXPECT_EQ(r.result, c.result);
            // Infeasibility is an answer of 1 with no message; only errors write to stderr.
            EXPECT_EQ(r.errors, "");
            if (c.result == 1) {
                EXPECT_EQ(v.start(), c.start);
                EXPECT_EQ(v.end(), c.end);
            }
        }
    }
}

TEST(VerificationCheck, FeasibleAndFailedChecksKeepTheLastStretch) {
    Checker v;
    PathModel infeasible = timedChain(false, 3.5);
    ASSERT_EQ(check(v, infeasible, kChainPath).result, 1);
    ASSERT_EQ(v.start(), 0);
    ASSERT_EQ(v.end(), 4);

    PathModel feasible = timedChain(false, 2);
    EXPECT_EQ(check(v, feasible, kChainPath).result, 0);
    // The missing reset of x makes encoding fail (answer 2) after a check that answered 1 and one
    // that answered 0.
    PathModel broken = chainModel("A", {"x"}, 1);
    EXPECT_EQ(check(v, broken, {"s0", "t1", "s1"}).result, 2);
    EXPECT_EQ(v.start(), 0);
    EXPECT_EQ(v.end(), 4);
}

TEST(VerificationCheck, ModellingErrorsAnswerTwoWithTheirMessage) {
    PathModel m = chainModel("A", {"x"}, 1);
    m.reset("t1", "x", 0);
    // An infinite flow rate is a modelling error. It answers 2 and names the state and the
    // variable.
    m.flow("s1", "x", LP_INFINITY, LP_INFINITY);
    Verification v;
    const Checked c = check(v, m, {"s0", "t1", "s1"});
    EXPECT_EQ(c.result, 2);
    EXPECT_EQ(c.errors, "Error: In the state s1: the flow rate of x is out of range\n");
}

// Input that breaks the engine's assumptions gets a message, not a crash.
TEST(VerificationCheck, MalformedInputIsAnErrorNotACrash) {
    // spoil changes the model or the IDs after finish() and path() have already succeeded on sound
    // data.
    struct Case {
        const char* what;
        void (*spoil)(PathModel&, std::vector<int>&);
        const char* error;
    };
    const Case cases[] = {
        {"unknown location", [](PathModel&, std::vector<int>& ids) { ids[2] = 99; },
         "Error: the path names an unknown location or transition\n"},
        {"unknown transition", [](PathModel&, std::vector<int>& ids) { ids[1] = -4; },
         "Error: the path names an unknown location or transition\n"},
        {"variable number out of range",
         [](PathModel& m, std::vector<int>&) { m.variable("x")->id = 5; },
         "Error: the variable x has no valid number\n"},
        {"guard term with a stray variable",
         [](PathModel& m, std::vector<int>&) {
             // A guard term whose variable is null must be reported with the transition's label.
             m.edge("t1").guardList.back().pvlist.back().var = nullptr;
         },
         "Error: In the transition t1: a constraint uses an unknown variable\n"},
        {"guard coefficient out of range",
         [](PathModel& m, std::vector<int>&) {
             // The message prints the infinite coefficient as "inf" inside the constraint text.
             m.edge("t1").guardList.back().pvlist.back().parameter = LP_INFINITY;
         },
         "Error: In the transition t1:contraint:1<=infx \n holds a number that is out of range\n"},
    };
    for (const Case& c : cases) {
        PathModel m = chainModel("A", {"x"}, 1);
        m.reset("t1", "x", 0);
        // A reset and a guard on t1 give the spoilers a guard term and a variable to reach.
        m.guard("t1", {{1, "x"}}, 1, none);
        Automaton& a = m.finish();
        std::vector<int> ids = m.path({"s0", "t1", "s1"});
        c.spoil(m, ids);
        Verification v;
        testing::internal::CaptureStderr();
        // Called directly rather than through check(), because check() would rebuild the IDs from
        // names and drop the spoiled ones.
        const int result = v.CheckTheProblem(&a, ids.data(), static_cast<int>(ids.size()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error) << c.what;
        EXPECT_EQ(result, 2) << c.what;
    }
}

} // namespace
