#ifndef VELKOR_BOUNDED_TEST_SUPPORT_H
#define VELKOR_BOUNDED_TEST_SUPPORT_H

// Shared by the tests of the bounded check: automata built in memory, access to the
// engine's private steps, and a run of analyze() in a scratch working directory with
// its output captured.

#include "Automaton.h"
#include "settings.h"
#include "support/files.h"
#include "support/settings_guard.h"
#include "support/working_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Included last: see the header's note on MiniSat.
#include "BoundedVerification.h"

class BoundedVerificationTestAccess {
public:
    static void encodeGraph(BoundedVerification& b) { b.encodeGraph(); }
    static int encode(BoundedVerification& b, int s, int k) { return b.encode(s, k); }
    static std::pair<int, int> decode(BoundedVerification& b, int code) {
        int array[2] = {-1, -1};
        b.decode(code, array);
        return {array[0], array[1]};
    }
    // The path array of a step array of bound+1 location IDs.
    static std::vector<int> pathArray(BoundedVerification& b, std::vector<int> steps) {
        std::vector<int> path(2 * b.bound + 1, -1);
        const int length = b.getPathArrayFromNode(steps.data(), path.data());
        path.resize(length);
        return path;
    }
    static std::string pathText(BoundedVerification& b, std::vector<int> ids) {
        return b.getPathByArray(ids.data(), static_cast<int>(ids.size()));
    }
    // Blocks the stretch first..last of `path` as the search does after an infeasible check.
    static void block(BoundedVerification& b, std::vector<int> path, int first, int last) {
        b.pathStart = first;
        b.pathEnd = last;
        b.addConstraint(path.data(), static_cast<int>(path.size()));
    }
    static Minisat::Solver& solver(BoundedVerification& b) { return *b.solver; }
};

// An automaton under construction. Locations, transitions and variables are appended in
// call order; finish() numbers it.
class ModelBuilder {
public:
    explicit ModelBuilder(const std::string& name = "A") : aut(new Automaton(name)) {}

    Variable* variable(const std::string& name) {
        const int id = static_cast<int>(aut->variableList.size());
        aut->variableList.emplace_back(name, id);
        return &aut->variableList.back();
    }
    State& location(const std::string& name, bool initial = false) {
        aut->stateList.emplace_back(name);
        aut->stateList.back().isInitial = initial;
        return aut->stateList.back();
    }
    Transition& transition(const std::string& from, const std::string& to,
                           const std::string& label) {
        aut->transitionList.emplace_back(to, label);
        aut->transitionList.back().from = from;
        return aut->transitionList.back();
    }
    std::unique_ptr<Automaton> finish() {
        EXPECT_TRUE(aut->initial());
        return std::move(aut);
    }

private:
    std::unique_ptr<Automaton> aut;
};

// One term `coefficient * variable` per entry; a bound is set when given.
struct Bounds {
    bool hasLower;
    double lower;
    bool hasUpper;
    double upper;
};
inline Bounds atLeast(double v) {
    return {true, v, false, 0};
}
inline Bounds atMost(double v) {
    return {false, 0, true, v};
}
inline Bounds between(double lo, double hi) {
    return {true, lo, true, hi};
}

inline Constraint linear(std::initializer_list<std::pair<double, Variable*>> terms, Bounds b) {
    Constraint c;
    for (const auto& term : terms) {
        ParaVariable pv(term.second, term.first);
        c.add_pv(&pv);
    }
    if (b.hasLower)
        c.set_lower(b.lower);
    if (b.hasUpper)
        c.set_upper(b.upper);
    return c;
}
inline void addInvariant(State& s, Variable* x, Bounds b) {
    s.addInvariant(linear({{1, x}}, b));
}
inline void addGuard(Transition& t, Variable* x, Bounds b) {
    Constraint c = linear({{1, x}}, b);
    t.addGuard(c);
}
inline void addReset(Transition& t, Variable* x, double value) {
    Constraint c = linear({{1, x}}, between(value, value));
    t.addReset(c);
}
inline void addFlow(State& s, Variable* x, double low, double high) {
    s.addFlow(Changerate(x, low, high));
}

using test_support::SettingsGuard;

// A fresh scratch directory as analyze()'s working directory for the life of the object,
// with the proof step's files at hand.
class AnalyzeWorkingDirectory : public test_support::ScratchWorkingDirectory {
public:
    // Adds proof/ and an executable ./NuSMV that prints the line `output`.
    void provideProofChecker(const std::string& output) const {
        EXPECT_TRUE(std::filesystem::create_directory(path() + "/proof"));
        test_support::write_program(path() + "/NuSMV",
                                    "#!/bin/sh\nprintf '%s\\n' '" + output + "'\n");
    }
    std::string proofModel(const std::string& automatonName) const {
        return test_support::read_file(path() + "/proof/" + automatonName + ".smv");
    }
};

struct Report {
    std::string out;
    std::string err;
};

// Runs the whole check on `aut` in the current working directory, by default with the
// proof step on as the command line always sets it; callers set the other settings.
inline Report runAnalyze(Automaton& aut, int bound, int target, bool proofStep = true) {
    proof = proofStep;
    BoundedVerification check(&aut, bound, target);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    check.analyze();
    Report r;
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

inline int locationID(Automaton& aut, const std::string& name) {
    State* s = aut.searchState(name);
    EXPECT_NE(s, nullptr) << name;
    return s != nullptr ? s->ID : -1;
}

#endif
