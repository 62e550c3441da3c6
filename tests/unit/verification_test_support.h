#ifndef VELKOR_VERIFICATION_TEST_SUPPORT_H
#define VELKOR_VERIFICATION_TEST_SUPPORT_H

// Shared by the tests of the path check and the LP benchmark: automata built in memory
// by name, and random path programs of any length.

#include "Automaton.h"
#include "LinearProgram.h"
#include "Verification.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Reaches the private name readers of Verification.
class VerificationTestAccess {
public:
    static int varIndex(Verification& v, const std::string& name) { return v.getVarIndex(name); }
    static std::pair<int, int> conIndex(Verification& v, const std::string& name) {
        int small = -99, max = -99;
        v.getConIndex(name, small, max);
        return {small, max};
    }
};

namespace lptest {

struct Term {
    double coefficient;
    std::string variable;
};
using Bound = std::optional<double>;
inline const Bound none = std::nullopt;

// An automaton under construction. The first location made is the initial one;
// finish() numbers the automaton, after which path() turns names into IDs.
class PathModel {
public:
    PathModel(const std::string& name, const std::vector<std::string>& variables)
        : automaton_(std::make_unique<Automaton>(name)) {
        for (const std::string& v : variables)
            automaton_->variableList.emplace_back(
                v, static_cast<int>(automaton_->variableList.size()));
    }

    void location(const std::string& name) {
        automaton_->stateList.emplace_back(name);
        automaton_->stateList.back().isInitial = automaton_->stateList.size() == 1;
    }
    void transition(const std::string& from, const std::string& to, const std::string& label) {
        automaton_->transitionList.emplace_back(to, label);
        automaton_->transitionList.back().from = from;
    }

    Constraint constraint(const std::vector<Term>& terms, Bound lower, Bound upper) {
        Constraint c;
        for (const Term& t : terms) {
            ParaVariable pv(variable(t.variable), t.coefficient);
            c.add_pv(&pv);
        }
        if (lower)
            c.set_lower(*lower);
        if (upper)
            c.set_upper(*upper);
        return c;
    }
    void invariant(const std::string& loc, const std::vector<Term>& terms, Bound lower,
                   Bound upper) {
        state(loc).addInvariant(constraint(terms, lower, upper));
    }
    void flow(const std::string& loc, const std::string& var, double low, double high) {
        state(loc).addFlow(Changerate(variable(var), low, high));
    }
    void guard(const std::string& label, const std::vector<Term>& terms, Bound lower, Bound upper) {
        Constraint c = constraint(terms, lower, upper);
        edge(label).addGuard(c);
    }
    void reset(const std::string& label, const std::string& var, double value) {
        Constraint c = constraint({{1.0, var}}, value, value);
        edge(label).addReset(c);
    }

    Automaton& finish() {
        if (!automaton_->initial())
            throw std::logic_error("test automaton does not number");
        return *automaton_;
    }
    Automaton& automaton() { return *automaton_; }

    // Alternating location and transition names, starting and ending with a location.
    std::vector<int> path(const std::vector<std::string>& names) {
        std::vector<int> ids;
        for (std::size_t i = 0; i < names.size(); ++i)
            ids.push_back(i % 2 == 0 ? automaton_->searchState(names[i])->ID
                                     : automaton_->searchTransition(names[i])->ID);
        return ids;
    }

    Variable* variable(const std::string& name) {
        for (Variable& v : automaton_->variableList)
            if (v.name == name)
                return &v;
        throw std::logic_error("no variable " + name);
    }
    State& state(const std::string& name) {
        for (State& s : automaton_->stateList)
            if (s.name == name)
                return s;
        throw std::logic_error("no location " + name);
    }
    Transition& edge(const std::string& label) {
        for (Transition& t : automaton_->transitionList)
            if (t.label == label)
                return t;
        throw std::logic_error("no transition " + label);
    }

private:
    std::unique_ptr<Automaton> automaton_;
};

// A chain automaton s0 -t1-> s1 -t2-> ... -tn-> sn of `steps` transitions, s0 initial,
// without constraints yet.
inline PathModel chainModel(const std::string& name, const std::vector<std::string>& variables,
                            int steps) {
    PathModel m(name, variables);
    for (int k = 0; k <= steps; ++k)
        m.location("s" + std::to_string(k));
    for (int k = 1; k <= steps; ++k)
        m.transition("s" + std::to_string(k - 1), "s" + std::to_string(k), "t" + std::to_string(k));
    return m;
}

// The full path of a chainModel: s0 t1 s1 ... tn sn.
inline std::vector<std::string> chainPath(int steps) {
    std::vector<std::string> names{"s0"};
    for (int k = 1; k <= steps; ++k) {
        names.push_back("t" + std::to_string(k));
        names.push_back("s" + std::to_string(k));
    }
    return names;
}

// A random chain automaton l0 -t1-> l1 -t2-> ... and its full path, built around a
// witness run: every invariant and guard holds for the witness with an integer slack,
// so the path program is feasible. Each perturbation then moves one bound of a random
// invariant or guard past the witness, which makes the program infeasible more often
// than not; the caller decides by solving.
struct RandomPath {
    std::unique_ptr<PathModel> model;
    std::vector<int> path;
};

inline RandomPath randomPath(std::mt19937& rng, int positions, int variableCount,
                             int perturbations) {
    auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    std::vector<std::string> names;
    for (int v = 0; v < variableCount; ++v)
        names.push_back("x" + std::to_string(v));
    RandomPath result;
    result.model = std::make_unique<PathModel>("R", names);
    PathModel& m = *result.model;

    for (int k = 0; k < positions; ++k)
        m.location("l" + std::to_string(k));
    for (int k = 1; k < positions; ++k)
        m.transition("l" + std::to_string(k - 1), "l" + std::to_string(k), "t" + std::to_string(k));

    // Values are multiples of 1/2 and stay small, so that every number is exact in
    // single precision and the witness meets each bound exactly.
    std::vector<double> value(variableCount, 0.0);
    std::vector<Constraint*> editable;
    for (int k = 1; k < positions; ++k) {
        const std::string loc = "l" + std::to_string(k);
        const std::string label = "t" + std::to_string(k);
        // Guards on the values at the end of the previous stay.
        if (k >= 2 && uniform(0, 2) == 0) {
            const int v = uniform(0, variableCount - 1);
            const double slack = uniform(0, 2);
            if (uniform(0, 1) == 0)
                m.guard(label, {{1.0, names[v]}}, std::floor(value[v]) - slack, none);
            else
                m.guard(label, {{1.0, names[v]}}, none, std::ceil(value[v]) + slack);
            editable.push_back(&m.edge(label).guardList.back());
        }
        for (int v = 0; v < variableCount; ++v)
            if (k == 1 || uniform(0, 3) == 0) {
                value[v] = uniform(-10, 10);
                m.reset(label, names[v], value[v]);
            }
        const std::vector<double> start = value;
        const double dwell = uniform(0, 8) / 2.0;
        for (int v = 0; v < variableCount; ++v) {
            const int low = uniform(-2, 2);
            const int high = low + uniform(0, 2);
            m.flow(loc, names[v], low, high);
            value[v] += uniform(low, high) * dwell;
        }
        const int invariants = uniform(0, 2);
        for (int i = 0; i < invariants; ++i) {
            const int v = uniform(0, variableCount - 1);
            const double slack = uniform(0, 2);
            const double high = std::max(start[v], value[v]);
            const double low = std::min(start[v], value[v]);
            if (uniform(0, 1) == 0)
                m.invariant(loc, {{1.0, names[v]}}, none, std::ceil(high) + slack);
            else
                m.invariant(loc, {{1.0, names[v]}}, std::floor(low) - slack, none);
            editable.push_back(&m.state(loc).invariantList.back());
        }
    }
    for (int p = 0; p < perturbations && !editable.empty(); ++p) {
        Constraint& c = *editable[uniform(0, static_cast<int>(editable.size()) - 1)];
        const double shift = uniform(1, 12);
        if (c.hasupper)
            c.upper -= shift;
        else
            c.lower += shift;
    }
    m.finish();
    std::vector<std::string> pathNames{"l0"};
    for (int k = 1; k < positions; ++k) {
        pathNames.push_back("t" + std::to_string(k));
        pathNames.push_back("l" + std::to_string(k));
    }
    result.path = m.path(pathNames);
    return result;
}

// The stretch of positions that the members' spans cover together.
inline LpSpan spanOf(const LpProblem& p, const std::vector<LpMember>& members) {
    LpSpan s{1 << 30, -1};
    for (const LpMember& m : members) {
        const LpSpan t =
            m.kind == LpMember::Kind::Row ? p.rows()[m.index].span : p.variables()[m.index].span;
        s.first = std::min(s.first, t.first);
        s.last = std::max(s.last, t.last);
    }
    return s;
}

// Whether `members` holds `m`.
inline bool holdsMember(const std::vector<LpMember>& members, LpMember m) {
    return std::find(members.begin(), members.end(), m) != members.end();
}

// The program with only `keep` left: other rows go, other variables lose their bounds.
inline LpProblem restrictTo(const LpProblem& p, const std::vector<LpMember>& keep) {
    LpProblem r;
    for (std::size_t j = 0; j < p.variables().size(); ++j) {
        const LpVariable& v = p.variables()[j];
        const bool bounded =
            holdsMember(keep, {LpMember::Kind::VariableBounds, static_cast<int>(j)});
        r.addVariable(v.name, bounded ? v.lower : -LP_INFINITY, bounded ? v.upper : LP_INFINITY,
                      v.span);
    }
    for (std::size_t i = 0; i < p.rows().size(); ++i)
        if (holdsMember(keep, {LpMember::Kind::Row, static_cast<int>(i)})) {
            const LpRow& row = p.rows()[i];
            r.addRow(row);
        }
    return r;
}

// A random path program as the path check builds it: 2 to 24 positions, 1 to 3 variables,
// 1 to 3 perturbations. `encoded` is pathEncode's answer.
struct RandomProgram {
    RandomPath path;
    LpProblem program;
    int encoded;
};

inline RandomProgram randomPathProgram(std::mt19937& rng) {
    const int positions = std::uniform_int_distribution<int>(2, 24)(rng);
    const int variables = std::uniform_int_distribution<int>(1, 3)(rng);
    const int perturbations = std::uniform_int_distribution<int>(1, 3)(rng);
    RandomProgram r{randomPath(rng, positions, variables, perturbations), LpProblem(), 0};
    Verification encoder;
    r.encoded = encoder.pathEncode(r.program, &r.path.model->automaton(), r.path.path.data(),
                                   static_cast<int>(r.path.path.size()));
    return r;
}

} // namespace lptest

#endif
