#include "LpVerdictCheck.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A bound or a row may be missed by this much, relative to its magnitude: far below
// the 6e-8 by which two distinct single-precision model numbers differ, and far above
// the rounding of a double solver on the short chains of a path program.
constexpr long double kPointTolerance = 1e-9L;
// A certificate must separate the two sides by more than this, relative to the
// magnitude of the bounds it adds up.
constexpr long double kGapTolerance = 1e-9L;
// A variable's combined coefficient that cancels to this fraction of its terms'
// magnitude is the rounding of the multipliers, not a real dependence.
constexpr long double kCancelTolerance = 1e-11L;
// Multipliers this small relative to the largest are dropped before anything else;
// dropping a multiplier keeps the check sound, since g is computed from what is kept.
constexpr long double kMultiplierFloor = 1e-12L;

long double slack(long double magnitude, long double tolerance) {
    return tolerance * std::max(1.0L, magnitude);
}

// The range of a sum of terms c * v, v in [lo, hi], kept apart by finiteness so that
// the magnitude of the finite bounds used on each side is known.
struct SumRange {
    long double low = 0, high = 0;
    long double lowMagnitude = 0, highMagnitude = 0;
    bool lowInfinite = false, highInfinite = false;

    void add(long double c, double lo, double hi) {
        const double atLow = c > 0 ? lo : hi;  // the bound that gives the smallest term
        const double atHigh = c > 0 ? hi : lo; // the bound that gives the largest term
        if (std::isinf(atLow)) {
            lowInfinite = true;
        } else {
            low += c * atLow;
            lowMagnitude += std::fabs(c * atLow);
        }
        if (std::isinf(atHigh)) {
            highInfinite = true;
        } else {
            high += c * atHigh;
            highMagnitude += std::fabs(c * atHigh);
        }
    }
};

} // namespace

bool pointMeetsRows(const LpProblem& problem, const LpActivity& active,
                    const std::vector<int>& rows, const std::vector<int>& variables,
                    const std::vector<double>& point) {
    for (int j : variables) {
        if (!active.bound[j])
            continue;
        const LpVariable& v = problem.variables()[j];
        const long double x = point[j];
        if (!std::isfinite(point[j]))
            return false;
        if (x < v.lower - slack(std::fabs(v.lower), kPointTolerance))
            return false;
        if (x > v.upper + slack(std::fabs(v.upper), kPointTolerance))
            return false;
    }
    for (int i : rows) {
        if (!active.row[i])
            continue;
        const LpRow& row = problem.rows()[i];
        long double value = 0, magnitude = 0;
        for (const LpTerm& t : row.terms) {
            const long double term = static_cast<long double>(t.coefficient) * point[t.variable];
            value += term;
            magnitude += std::fabs(term);
        }
        if (!std::isfinite(value))
            return false;
        if (value < row.lower - slack(std::max<long double>(magnitude, std::fabs(row.lower)),
                                      kPointTolerance))
            return false;
        if (value > row.upper + slack(std::max<long double>(magnitude, std::fabs(row.upper)),
                                      kPointTolerance))
            return false;
    }
    return true;
}

CertificateCheck checkCertificate(const LpProblem& problem, const LpActivity& active,
                                  const std::vector<RowMultiplier>& multipliers) {
    CertificateCheck result;
    long double largest = 0;
    for (const RowMultiplier& m : multipliers)
        if (std::isfinite(m.value))
            largest = std::max<long double>(largest, std::fabs(m.value));
        else
            return result;
    if (largest == 0)
        return result;

    // Left side: sum of y_i r_i over the bounds of the rows.
    SumRange left;
    struct Combined {
        long double value = 0, magnitude = 0;
    };
    std::map<int, Combined> combined; // g_j, by variable
    for (const RowMultiplier& m : multipliers) {
        if (std::fabs(m.value) <= kMultiplierFloor * largest)
            continue;
        const LpRow& row = problem.rows()[m.row];
        const bool on = active.row[m.row];
        left.add(m.value, on ? row.lower : -LP_INFINITY, on ? row.upper : LP_INFINITY);
        result.support.push_back({LpMember::Kind::Row, m.row});
        for (const LpTerm& t : row.terms) {
            const long double term = static_cast<long double>(m.value) * t.coefficient;
            Combined& g = combined[t.variable];
            g.value += term;
            g.magnitude += std::fabs(term);
        }
    }

    // Right side: sum of g_j x_j over the bounds of the variables.
    SumRange right;
    for (const auto& [j, g] : combined) {
        if (std::fabs(g.value) <= kCancelTolerance * g.magnitude)
            continue;
        const LpVariable& v = problem.variables()[j];
        const bool on = active.bound[j];
        right.add(g.value, on ? v.lower : -LP_INFINITY, on ? v.upper : LP_INFINITY);
        result.support.push_back({LpMember::Kind::VariableBounds, j});
    }

    // The two sides are equal at every point; disjoint ranges leave no point at all.
    if (!left.highInfinite && !right.lowInfinite) {
        const long double gap = right.low - left.high;
        if (gap > slack(left.highMagnitude + right.lowMagnitude, kGapTolerance))
            result.proven = true;
    }
    if (!right.highInfinite && !left.lowInfinite) {
        const long double gap = left.low - right.high;
        if (gap > slack(left.lowMagnitude + right.highMagnitude, kGapTolerance))
            result.proven = true;
    }
    return result;
}
