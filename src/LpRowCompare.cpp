#include "LinearProgram.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

// The indexes of the row's terms, ordered by variable.
std::vector<std::size_t> termsByVariable(const LpRow& row) {
    std::vector<std::size_t> order(row.terms.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return row.terms[a].variable < row.terms[b].variable;
    });
    return order;
}

// An infinite bound is no bound (or one that nothing meets) whatever the rationals say.
bool sameBound(double a, double b, bool lower, const LpRow& ra, const LpRow& rb) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    return lower ? exactLower(ra) == exactLower(rb) : exactUpper(ra) == exactUpper(rb);
}

void mix(std::size_t& seed, double value) {
    // -0 and 0 are one number.
    seed ^= std::hash<double>{}(value == 0 ? 0.0 : value) + 0x9e3779b97f4a7c15ULL + (seed << 6) +
            (seed >> 2);
}

} // namespace

bool sameConstraint(const LpRow& a, const LpRow& b) {
    if (a.terms.size() != b.terms.size() || !sameBound(a.lower, b.lower, true, a, b) ||
        !sameBound(a.upper, b.upper, false, a, b))
        return false;
    const std::vector<std::size_t> ta = termsByVariable(a), tb = termsByVariable(b);
    for (std::size_t i = 0; i < ta.size(); ++i)
        if (a.terms[ta[i]].variable != b.terms[tb[i]].variable)
            return false;
    for (std::size_t i = 0; i < ta.size(); ++i)
        if (exactCoefficient(a, ta[i]) != exactCoefficient(b, tb[i]))
            return false;
    return true;
}

std::size_t constraintHash(const LpRow& row) {
    // The doubles of equal rationals are equal: each is the rational's nearest double.
    std::size_t seed = row.terms.size();
    mix(seed, row.lower);
    mix(seed, row.upper);
    for (std::size_t i : termsByVariable(row)) {
        mix(seed, static_cast<double>(row.terms[i].variable));
        mix(seed, row.terms[i].coefficient);
    }
    return seed;
}
