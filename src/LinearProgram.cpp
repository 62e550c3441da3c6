#include "LinearProgram.h"

#include "GlpkModel.h"
#include "LpSubset.h"

#include <algorithm>
#include <cmath>

int LpProblem::addVariable(std::string name, double lower, double upper, LpSpan span) {
    if (std::isnan(lower) || std::isnan(upper))
        throw LpError("a bound of the LP variable " + name + " is not a number");
    variables_.push_back({std::move(name), lower, upper, span});
    return static_cast<int>(variables_.size()) - 1;
}

int LpProblem::addRow(std::string name, double lower, std::vector<LpTerm> terms, double upper,
                      LpSpan span) {
    if (std::isnan(lower) || std::isnan(upper))
        throw LpError("a bound of the LP row " + name + " is not a number");
    // Terms are merged in place: the first `kept` entries hold one term per variable,
    // in the order of first appearance, with the coefficients added up in order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const LpTerm t = terms[i];
        if (t.variable < 0 || t.variable >= static_cast<int>(variables_.size()))
            throw LpError("the LP row " + name + " uses an unknown variable");
        if (!std::isfinite(t.coefficient))
            throw LpError("a coefficient of the LP row " + name + " is not a finite number");
        std::size_t same = 0;
        while (same < kept && terms[same].variable != t.variable)
            ++same;
        if (same == kept)
            terms[kept++] = t;
        else
            terms[same].coefficient += t.coefficient;
    }
    terms.resize(kept);
    for (const LpTerm& t : terms)
        if (!std::isfinite(t.coefficient))
            throw LpError("a coefficient of the LP row " + name + " is not a finite number");
    terms.erase(std::remove_if(terms.begin(), terms.end(),
                               [](const LpTerm& t) { return t.coefficient == 0; }),
                terms.end());
    rows_.push_back({std::move(name), lower, upper, std::move(terms), span});
    return static_cast<int>(rows_.size()) - 1;
}

std::string memberName(const LpProblem& problem, const LpMember& member) {
    return member.kind == LpMember::Kind::Row ? problem.rows()[member.index].name
                                              : problem.variables()[member.index].name;
}

namespace {

bool boundsMeet(double lower, double upper) {
    return lower <= upper && lower < LP_INFINITY && upper > -LP_INFINITY;
}

// The program split into what the solver has to decide and what is decided on sight.
struct Sorting {
    std::vector<LpMember> onSight;     // infeasible on its own
    std::vector<int> rows;             // rows with terms
    std::vector<int> boundedVariables; // bounded variables that rows use
    std::vector<char> used;            // per variable: a row in `rows` uses it
};

// A row or variable whose bounds cannot be met, or a row without terms whose bounds
// exclude 0, is infeasible on its own. A row without terms whose bounds hold 0 is no
// restriction and goes.
Sorting sortProblem(const LpProblem& problem) {
    Sorting s;
    const auto& variables = problem.variables();
    for (std::size_t j = 0; j < variables.size(); ++j)
        if (!boundsMeet(variables[j].lower, variables[j].upper))
            s.onSight.push_back({LpMember::Kind::VariableBounds, static_cast<int>(j)});
    const auto& rows = problem.rows();
    std::vector<char>& used = s.used;
    used.assign(variables.size(), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LpRow& row = rows[i];
        const bool meetsZero = row.lower <= 0 && row.upper >= 0;
        if (!boundsMeet(row.lower, row.upper) || (row.terms.empty() && !meetsZero)) {
            s.onSight.push_back({LpMember::Kind::Row, static_cast<int>(i)});
        } else if (!row.terms.empty()) {
            s.rows.push_back(static_cast<int>(i));
            for (const LpTerm& t : row.terms)
                used[t.variable] = 1;
        }
    }
    for (std::size_t j = 0; j < variables.size(); ++j)
        if (used[j] && (variables[j].lower > -LP_INFINITY || variables[j].upper < LP_INFINITY) &&
            boundsMeet(variables[j].lower, variables[j].upper))
            s.boundedVariables.push_back(static_cast<int>(j));
    return s;
}

// A variable that no row uses takes the value nearest 0 within its bounds.
void fillUnusedVariables(const LpProblem& problem, const Sorting& s, std::vector<double>& point) {
    point.resize(problem.variables().size(), 0.0);
    for (std::size_t j = 0; j < s.used.size(); ++j)
        if (!s.used[j])
            point[j] = problem.variables()[j].valueNearestZero();
}

} // namespace

LpOutcome checkFeasibility(const LpProblem& problem, LpMethod method, LpSubsetKind kind) {
    LpOutcome outcome;
    const Sorting s = sortProblem(problem);
    std::vector<LpMember> support;
    if (!s.onSight.empty()) {
        support.push_back(shortestOnSight(problem, s.onSight));
    } else if (s.rows.empty()) {
        outcome.feasible = true;
        fillUnusedVariables(problem, s, outcome.point);
        return outcome;
    } else {
        GlpkModel whole(problem, s.rows, s.boundedVariables, method);
        const bool feasible = whole.solve();
        outcome.solves = whole.solves();
        if (feasible) {
            outcome.feasible = true;
            outcome.point = whole.point();
            fillUnusedVariables(problem, s, outcome.point);
            return outcome;
        }
        support = whole.support(); // the subset search makes copies of its own
    }

    std::vector<LpMember> members;
    for (int j : s.boundedVariables)
        members.push_back({LpMember::Kind::VariableBounds, j});
    for (int i : s.rows)
        members.push_back({LpMember::Kind::Row, i});
    outcome.subset =
        kind == LpSubsetKind::Stretch
            ? shrinkToMinimalStretch(problem, members, s.onSight, std::move(support),
                                     outcome.solves)
            : shrinkToIrreducible(problem, members, s.onSight, std::move(support), outcome.solves);
    std::stable_sort(outcome.subset.begin(), outcome.subset.end(),
                     [](const LpMember& a, const LpMember& b) {
                         if (a.kind != b.kind)
                             return a.kind == LpMember::Kind::VariableBounds;
                         return a.index < b.index;
                     });
    return outcome;
}

bool solveOnce(const LpProblem& problem, LpMethod method) {
    const Sorting s = sortProblem(problem);
    GlpkModel whole(problem, s.rows, s.boundedVariables, method);
    const bool feasible = whole.solveUnchecked();
    return feasible && s.onSight.empty();
}
