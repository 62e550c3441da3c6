/*
 * Builds LpProblem instances and decides whether they are feasible. Rows are normalized as they
 * are added: terms of a repeated variable are merged, zero terms are dropped, and any number that
 * is not a double is kept as a rational beside its nearest double (nearestDouble), so that exact
 * decisions read the true values through exactCoefficient and the exactBound functions.
 * checkFeasibility first sorts the program: members infeasible on their own are answered without
 * GLPK, rows without terms that hold 0 are dropped, and the rest go into one GlpkModel. An
 * infeasible answer is then shrunk by the subset search, starting from the model's support or from
 * one on-sight member, and variables that no row uses never reach the solver.
 */
#include "LinearProgram.h"

#include "GlpkModel.h"
#include "LpSubset.h"

#include "ExactNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Infinite bounds pass and mean no bound; only NaN is refused.
int LpProblem::addVariable(std::string name, double lower, double upper, LpSpan span) {
    if (std::isnan(lower) || std::isnan(upper))
        throw LpError("a bound of the LP variable " + name + " is not a number");
    variables_.push_back({std::move(name), lower, upper, span});
    return static_cast<int>(variables_.size()) - 1;
}

namespace {

// Merges the terms of one variable in place: the first entries, in the order of first
// appearance, hold one term per variable. The sums are formed in rationals once a
// variable repeats; a sum that is no double leaves the rationals of every kept term in
// `sums` (empty otherwise). Terms whose coefficient or sum is exactly zero go.
void mergeTerms(const std::string& name, std::vector<LpTerm>& terms, int variableCount,
                std::vector<mpq_class>& sums) {
    sums.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const LpTerm t = terms[i];
        if (t.variable < 0 || t.variable >= variableCount)
            throw LpError("the LP row " + name + " uses an unknown variable");
        if (!std::isfinite(t.coefficient))
            throw LpError("a coefficient of the LP row " + name + " is not a finite number");
        // same ends at the kept slot of this variable, or at kept when the variable is new; the
        // scan covers every kept term, so a row of n terms costs up to about n²/2 comparisons.
        std::size_t same = 0;
        while (same < kept && terms[same].variable != t.variable)
            ++same;
        if (same == kept) {
            terms[kept++] = t;
            // Once sums exists it runs parallel to the kept terms, so a new variable's rational is
            // appended as well.
            if (!sums.empty())
                sums.push_back(exactValue(t.coefficient));
            continue;
        }
        // On the first repeat, the rationals of every term kept so far are filled in. Example:
        // 2^60 on x and then 1 on x give sums [2^60] and then [2^60 + 1].
        if (sums.empty())
            for (std::size_t k = 0; k < kept; ++k)
                sums.push_back(exactValue(terms[k].coefficient));
        sums[same] += exactValue(t.coefficient);
    }
    terms.resize(kept);
    if (sums.empty()) {
        // A zero coefficient (a rate of 0 times a dwell time, say) is no term.
        terms.erase(std::remove_if(terms.begin(), terms.end(),
                                   [](const LpTerm& t) { return t.coefficient == 0; }),
                    terms.end());
        return;
    }
    // Zero sums go, and each remaining sum is rounded to its nearest double; a sum beyond the
    // range of doubles throws. In the example, 2^60 + 1 rounds to 2^60, which differs from the
    // sum, so the rationals stay.
    bool allDoubles = true;
    std::size_t out = 0;
    for (std::size_t k = 0; k < kept; ++k) {
        if (sgn(sums[k]) == 0)
            continue;
        const double nearest = nearestDouble(sums[k]);
        if (!std::isfinite(nearest))
            throw LpError("a coefficient of the LP row " + name + " is not a finite number");
        allDoubles = allDoubles && exactValue(nearest) == sums[k];
        terms[out] = {terms[k].variable, nearest};
        if (out != k)
            sums[out] = sums[k];
        ++out;
    }
    terms.resize(out);
    sums.resize(out);
    // When every merged sum is a double, the doubles say everything, and the empty sums tells
    // addRow to keep no exact record.
    if (allDoubles)
        sums.clear();
}

// The nearest double of a rational bound; none stays none (an infinity of that side).
double nearestBound(const std::string& name, const LpExactBound& bound, double none) {
    if (!bound)
        return none;
    const double nearest = nearestDouble(*bound);
    if (!std::isfinite(nearest))
        throw LpError("a bound of the LP row " + name + " is beyond the range of doubles");
    return nearest;
}

} // namespace

int LpProblem::addRow(std::string name, double lower, std::vector<LpTerm> terms, double upper,
                      LpSpan span) {
    if (std::isnan(lower) || std::isnan(upper))
        throw LpError("a bound of the LP row " + name + " is not a number");
    std::vector<mpq_class> sums;
    mergeTerms(name, terms, static_cast<int>(variables_.size()), sums);
    std::shared_ptr<const LpExactRow> exact;
    // An exact record is made only when merging left rationals; its bounds are the doubles' own
    // rationals, set only for finite sides.
    if (!sums.empty()) {
        auto numbers = std::make_shared<LpExactRow>();
        if (std::isfinite(lower))
            numbers->lower = exactValue(lower);
        if (std::isfinite(upper))
            numbers->upper = exactValue(upper);
        numbers->coefficients = std::move(sums);
        exact = std::move(numbers);
    }
    rows_.push_back({std::move(name), lower, upper, std::move(terms), span, std::move(exact)});
    return static_cast<int>(rows_.size()) - 1;
}

int LpProblem::addRow(std::string name, const LpExactBound& lower, std::vector<LpTerm> terms,
                      const LpExactBound& upper, LpSpan span) {
    const double lowerDouble = nearestBound(name, lower, -LP_INFINITY);
    const double upperDouble = nearestBound(name, upper, LP_INFINITY);
    // A missing bound counts as exact, since its infinity is the double it stands for.
    const bool boundsAreDoubles = (!lower || exactValue(lowerDouble) == *lower) &&
                                  (!upper || exactValue(upperDouble) == *upper);
    // This call merges the terms and may build a record of merged sums; the record is replaced
    // below when a bound is not a double.
    const int index = addRow(std::move(name), lowerDouble, std::move(terms), upperDouble, span);
    if (boundsAreDoubles)
        return index;
    LpRow& row = rows_[index];
    auto numbers = std::make_shared<LpExactRow>();
    if (lower)
        numbers->lower = *lower;
    if (upper)
        numbers->upper = *upper;
    // The replacement must hold every number of the row: the merged rationals when there are some,
    // else each term's double as its rational. Example: lower 1/3 with plain double terms gives a
    // row whose lower is the nearest double of 1/3 and whose record holds 1/3.
    if (row.exact)
        numbers->coefficients = row.exact->coefficients;
    else
        for (const LpTerm& t : row.terms)
            numbers->coefficients.push_back(exactValue(t.coefficient));
    row.exact = std::move(numbers);
    return index;
}

// The row is taken as it is: its terms are not merged again and only variable indices are checked;
// copying the shared_ptr shares the exact record.
int LpProblem::addRow(const LpRow& row) {
    for (const LpTerm& t : row.terms)
        if (t.variable < 0 || t.variable >= static_cast<int>(variables_.size()))
            throw LpError("the LP row " + row.name + " uses an unknown variable");
    rows_.push_back(row);
    return static_cast<int>(rows_.size()) - 1;
}

mpq_class exactCoefficient(const LpRow& row, std::size_t k) {
    // k indexes the row's terms, and the record's coefficients run in the same order.
    return row.exact ? row.exact->coefficients[k] : exactValue(row.terms[k].coefficient);
}

LpExactBound exactBound(double value) {
    return std::isfinite(value) ? LpExactBound(exactValue(value)) : LpExactBound();
}

LpExactBound exactLowerBound(const LpRow& row) {
    if (!std::isfinite(row.lower))
        return LpExactBound();
    return row.exact ? row.exact->lower : exactValue(row.lower);
}

LpExactBound exactUpperBound(const LpRow& row) {
    if (!std::isfinite(row.upper))
        return LpExactBound();
    return row.exact ? row.exact->upper : exactValue(row.upper);
}

bool rowBoundsMeet(const LpRow& row) {
    // The doubles decide first. With an infinite side the rationals add nothing; otherwise two
    // rationals can round to one double yet be out of order, such as lower 1/3 + 10^-30 and upper
    // 1/3.
    if (!(row.lower <= row.upper) || row.lower == LP_INFINITY || row.upper == -LP_INFINITY)
        return false;
    if (!row.exact || !std::isfinite(row.lower) || !std::isfinite(row.upper))
        return true;
    return row.exact->lower <= row.exact->upper;
}

double nearestDouble(const mpq_class& value) {
    // toward is the neighbour on the zero side, so the nearest double is toward or the next double
    // away from zero.
    const double toward = value.get_d(); // rounded toward zero
    if (!std::isfinite(toward) || exactValue(toward) == value)
        return toward;
    const double away = std::nextafter(toward, sgn(value) > 0 ? LP_INFINITY : -LP_INFINITY);
    if (!std::isfinite(away)) {
        // Beyond the largest double by half a unit in the last place or more: infinite.
        const mpq_class halfwayUp =
            exactValue(toward) + (exactValue(toward) - exactValue(std::nextafter(toward, 0.0))) / 2;
        // A value exactly halfway past the largest double rounds to infinity as well.
        return abs(value) >= abs(halfwayUp) ? away : toward;
    }
    const mpq_class towardGap = abs(value - exactValue(toward));
    const mpq_class awayGap = abs(exactValue(away) - value);
    // Otherwise the nearer neighbour wins.
    if (towardGap != awayGap)
        return towardGap < awayGap ? toward : away;
    // On a tie the lowest bit of the pattern is the lowest mantissa bit, for either sign. Example:
    // 2^53 + 1 lies midway between 2^53 and 2^53 + 2; 2^53 has the even mantissa and is chosen.
    std::int64_t bits = 0;
    std::memcpy(&bits, &toward, sizeof bits);
    return bits % 2 == 0 ? toward : away;
}

std::string memberName(const LpProblem& problem, const LpMember& member) {
    return member.kind == LpMember::Kind::Row ? problem.rows()[member.index].name
                                              : problem.variables()[member.index].name;
}

namespace {

// Variables have no rationals, so their doubles decide, as in rowBoundsMeet without the exact
// step.
bool boundsMeet(double lower, double upper) {
    return lower <= upper && lower < LP_INFINITY && upper > -LP_INFINITY;
}

// Whether 0 lies within the row's bounds, compared exactly.
bool rowMeetsZero(const LpRow& row) {
    if (!row.exact)
        return row.lower <= 0 && row.upper >= 0;
    // A finite side compares its rational with 0; an infinite side holds 0 only when it is no
    // bound at all, so a lower bound of +infinity or an upper bound of -infinity excludes 0.
    const bool lowerMeets =
        row.lower == -LP_INFINITY || (std::isfinite(row.lower) && sgn(row.exact->lower) <= 0);
    const bool upperMeets =
        row.upper == LP_INFINITY || (std::isfinite(row.upper) && sgn(row.exact->upper) >= 0);
    return lowerMeets && upperMeets;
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
        // A row with terms fails on sight only when its bounds contradict; a row without terms
        // reads as 0 between its bounds. An empty row that holds 0 matches neither branch and
        // goes.
        if (!rowBoundsMeet(row) || (row.terms.empty() && !rowMeetsZero(row))) {
            s.onSight.push_back({LpMember::Kind::Row, static_cast<int>(i)});
        } else if (!row.terms.empty()) {
            s.rows.push_back(static_cast<int>(i));
            for (const LpTerm& t : row.terms)
                used[t.variable] = 1;
        }
    }
    // Only used variables with a finite bound give bounds to the copy; a variable whose bounds
    // fail is already in onSight and stays out, and a used free variable needs no bounds.
    for (std::size_t j = 0; j < variables.size(); ++j)
        if (used[j] && (variables[j].lower > -LP_INFINITY || variables[j].upper < LP_INFINITY) &&
            boundsMeet(variables[j].lower, variables[j].upper))
            s.boundedVariables.push_back(static_cast<int>(j));
    return s;
}

// A variable that no row uses takes the value nearest 0 within its bounds.
void fillUnusedVariables(const LpProblem& problem, const Sorting& s, std::vector<double>& point) {
    point.resize(problem.variables().size(), 0.0);
    // Used variables keep what point holds (0 where point was short). This is only called when
    // onSight is empty, so every unused variable has bounds that meet, as valueNearestZero
    // requires.
    for (std::size_t j = 0; j < s.used.size(); ++j)
        if (!s.used[j])
            point[j] = problem.variables()[j].valueNearestZero();
}

} // namespace

LpOutcome checkFeasibility(const LpProblem& problem, LpMethod method, LpSubsetKind kind) {
    LpOutcome outcome;
    const Sorting s = sortProblem(problem);
    std::vector<LpMember> support;
    // A member infeasible on its own needs no solve: shortestOnSight picks one of them to start
    // the subset search, and outcome.solves starts at 0.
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
            // The model's point holds 0 for variables outside the copy; fillUnusedVariables then
            // sets the ones that no row uses.
            outcome.point = whole.point();
            fillUnusedVariables(problem, s, outcome.point);
            return outcome;
        }
        support = whole.support(); // the subset search makes copies of its own
    }

    // The search draws from the members the copy held, bounded variables before rows.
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
    // Bounds come before rows and each kind ascends by index, the order LpOutcome::subset
    // promises.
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
    // The copy is built and solved even when a member fails on sight; such a member only turns the
    // answer false afterwards.
    GlpkModel whole(problem, s.rows, s.boundedVariables, method);
    const bool feasible = whole.solveUnchecked();
    return feasible && s.onSight.empty();
}
