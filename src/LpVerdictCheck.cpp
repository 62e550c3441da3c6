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

    void add(const mpq_class& c, const LpExactBound& lo, const LpExactBound& hi) {
        const LpExactBound& atLow = sgn(c) > 0 ? lo : hi;  // gives the smallest term
        const LpExactBound& atHigh = sgn(c) > 0 ? hi : lo; // gives the largest term
        if (!atLow)
            lowInfinite = true;
        else
            low += c * *atLow;
        if (!atHigh)
            highInfinite = true;
        else
            high += c * *atHigh;
    }
};

bool below(const mpq_class& value, double lower) {
    return lower > -LP_INFINITY && (lower == LP_INFINITY || value < exactValue(lower));
}
bool above(const mpq_class& value, double upper) {
    return upper < LP_INFINITY && (upper == -LP_INFINITY || value > exactValue(upper));
}
bool belowRow(const mpq_class& value, const LpRow& row) {
    const LpExactBound lower = exactLowerBound(row);
    return row.lower == LP_INFINITY || (lower && value < *lower);
}
bool aboveRow(const mpq_class& value, const LpRow& row) {
    const LpExactBound upper = exactUpperBound(row);
    return row.upper == -LP_INFINITY || (upper && value > *upper);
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
        for (std::size_t k = 0; k < row.terms.size(); ++k)
            value += exactCoefficient(row, k) * point[row.terms[k].variable];
        if (belowRow(value, row) || aboveRow(value, row))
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
        left.add(y, on ? exactLowerBound(row) : LpExactBound(),
                 on ? exactUpperBound(row) : LpExactBound());
        result.support.push_back({LpMember::Kind::Row, m.row});
        for (std::size_t k = 0; k < row.terms.size(); ++k)
            combined[row.terms[k].variable] += y * exactCoefficient(row, k);
    }

    // Right side: sum of g_j x_j over the bounds of the variables. A variable that
    // takes part has a bound on the side the proof uses, or that side is unbounded.
    SumRange right;
    for (const auto& [j, g] : combined) {
        if (sgn(g) == 0)
            continue;
        const LpVariable& v = problem.variables()[j];
        const bool on = active.bound[j];
        right.add(g, on ? exactBound(v.lower) : LpExactBound(),
                  on ? exactBound(v.upper) : LpExactBound());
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
