#include "LpVerdictCheck.h"

#include "ExactNumber.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Multipliers this small relative to the largest are dropped before anything else;
// dropping a multiplier keeps the check sound, since g is computed from what is kept.
constexpr double kMultiplierFloor = 1e-12;

// The exact range of a sum of terms c * v, v in [lo, hi]; a side with an infinite bound
// in it is unbounded.
struct SumRange {
    mpq_class low = 0, high = 0;
    bool lowInfinite = false, highInfinite = false;

    void add(const mpq_class& c, double lo, double hi) {
        const double atLow = sgn(c) > 0 ? lo : hi;  // the bound that gives the smallest term
        const double atHigh = sgn(c) > 0 ? hi : lo; // the bound that gives the largest term
        if (std::isinf(atLow))
            lowInfinite = true;
        else
            low += c * exactValue(atLow);
        if (std::isinf(atHigh))
            highInfinite = true;
        else
            high += c * exactValue(atHigh);
    }
};

bool below(const mpq_class& value, double lower) {
    return lower > -LP_INFINITY && (lower == LP_INFINITY || value < exactValue(lower));
}
bool above(const mpq_class& value, double upper) {
    return upper < LP_INFINITY && (upper == -LP_INFINITY || value > exactValue(upper));
}

} // namespace

bool pointMeetsRows(const LpProblem& problem, const LpActivity& active,
                    const std::vector<int>& rows, const std::vector<int>& variables,
                    const std::vector<double>& point) {
    std::vector<mpq_class> exact(point.size());
    for (int j : variables) {
        if (!std::isfinite(point[j]))
            return false;
        exact[j] = exactValue(point[j]);
    }
    return rationalPointMeetsRows(problem, active, rows, variables, exact);
}

bool rationalPointMeetsRows(const LpProblem& problem, const LpActivity& active,
                            const std::vector<int>& rows, const std::vector<int>& variables,
                            const std::vector<mpq_class>& point) {
    for (int j : variables) {
        if (!active.bound[j])
            continue;
        const LpVariable& v = problem.variables()[j];
        if (below(point[j], v.lower) || above(point[j], v.upper))
            return false;
    }
    mpq_class value;
    for (int i : rows) {
        if (!active.row[i])
            continue;
        const LpRow& row = problem.rows()[i];
        value = 0;
        for (const LpTerm& t : row.terms)
            value += exactValue(t.coefficient) * point[t.variable];
        if (below(value, row.lower) || above(value, row.upper))
            return false;
    }
    return true;
}

CertificateCheck checkCertificate(const LpProblem& problem, const LpActivity& active,
                                  const std::vector<RowMultiplier>& multipliers) {
    CertificateCheck result;
    double largest = 0;
    for (const RowMultiplier& m : multipliers)
        if (std::isfinite(m.value))
            largest = std::max(largest, std::fabs(m.value));
        else
            return result;
    if (largest == 0)
        return result;

    // Left side: sum of y_i r_i over the bounds of the rows.
    SumRange left;
    std::map<int, mpq_class> combined; // g_j, by variable
    for (const RowMultiplier& m : multipliers) {
        if (std::fabs(m.value) <= kMultiplierFloor * largest)
            continue;
        const mpq_class y = exactValue(m.value);
        const LpRow& row = problem.rows()[m.row];
        const bool on = active.row[m.row];
        left.add(y, on ? row.lower : -LP_INFINITY, on ? row.upper : LP_INFINITY);
        result.support.push_back({LpMember::Kind::Row, m.row});
        for (const LpTerm& t : row.terms)
            combined[t.variable] += y * exactValue(t.coefficient);
    }

    // Right side: sum of g_j x_j over the bounds of the variables. A variable that
    // takes part has a bound on the side the proof uses, or that side is unbounded.
    SumRange right;
    for (const auto& [j, g] : combined) {
        if (sgn(g) == 0)
            continue;
        const LpVariable& v = problem.variables()[j];
        const bool on = active.bound[j];
        right.add(g, on ? v.lower : -LP_INFINITY, on ? v.upper : LP_INFINITY);
        if (on && (v.lower > -LP_INFINITY || v.upper < LP_INFINITY))
            result.support.push_back({LpMember::Kind::VariableBounds, j});
    }

    // The two sides are equal at every point; disjoint ranges leave no point at all.
    if (!left.highInfinite && !right.lowInfinite && right.low > left.high)
        result.proven = true;
    if (!right.highInfinite && !left.lowInfinite && left.low > right.high)
        result.proven = true;
    return result;
}
