#include "LinearProgram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>

// Rows are compared in a normal form: the terms ordered by variable, and every
// coefficient and finite bound divided by the absolute value of the first coefficient,
// in rationals. Dividing by a positive number keeps the side of each bound, so the
// normal form says what the row says: 2 y <= 2 is y <= 1, and an equality keeps its two
// bounds. The division is never carried out to compare: a/s == b/t is a*t == b*s, and
// rows whose scales are equal compare their numbers as they are.

namespace {

// The indexes of a row's terms, ordered by variable. Rows have few terms: up to eight are
// held in place, so that comparing and hashing the rows of a subset allocates nothing.
class TermsByVariable {
public:
    explicit TermsByVariable(const LpRow& row) : size_(row.terms.size()) {
        if (size_ > small_.size())
            large_.resize(size_);
        data_ = size_ > small_.size() ? large_.data() : small_.data();
        std::iota(data_, data_ + size_, std::size_t{0});
        std::sort(data_, data_ + size_, [&](std::size_t a, std::size_t b) {
            return row.terms[a].variable < row.terms[b].variable;
        });
    }
    TermsByVariable(const TermsByVariable&) = delete;
    TermsByVariable& operator=(const TermsByVariable&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t operator[](std::size_t i) const { return data_[i]; }
    std::size_t front() const { return data_[0]; }
    const std::size_t* begin() const { return data_; }
    const std::size_t* end() const { return data_ + size_; }

private:
    std::size_t size_;
    std::array<std::size_t, 8> small_;
    std::vector<std::size_t> large_;
    std::size_t* data_;
};

// The absolute value of the coefficient of the row's first term in variable order; 1
// for a row without terms.
mpq_class scaleOf(const LpRow& row, const TermsByVariable& order) {
    if (order.empty())
        return 1;
    return abs(exactCoefficient(row, order.front()));
}

// a/s == b/t for rationals, without dividing.
bool sameRatio(const mpq_class& a, const mpq_class& s, const mpq_class& b, const mpq_class& t,
               bool sameScale) {
    return sameScale ? a == b : a * t == b * s;
}

// An infinite bound is no bound (or one that nothing meets) whatever the rationals say.
bool sameBound(const LpExactBound& a, double da, const mpq_class& s, const LpExactBound& b,
               double db, const mpq_class& t, bool sameScale) {
    if (!a || !b)
        return !a && !b && da == db;
    return sameRatio(*a, s, *b, t, sameScale);
}

// The double nearest a number of the normal form: the number over the scale.
double normalDouble(double value, const mpq_class& exact, const mpq_class& scale) {
    if (scale == 1 && mpq_class(value) == exact)
        return value;
    return nearestDouble(exact / scale);
}

void mix(std::size_t& seed, double value) {
    // -0 and 0 are one number.
    seed ^= std::hash<double>{}(value == 0 ? 0.0 : value) + 0x9e3779b97f4a7c15ULL + (seed << 6) +
            (seed >> 2);
}

} // namespace

bool sameConstraint(const LpRow& a, const LpRow& b) {
    if (a.terms.size() != b.terms.size())
        return false;
    const TermsByVariable ta(a), tb(b);
    for (std::size_t i = 0; i < ta.size(); ++i)
        if (a.terms[ta[i]].variable != b.terms[tb[i]].variable)
            return false;
    // Rows of doubles alone, with one scale: their numbers compare as they are.
    if (!a.exact && !b.exact &&
        (ta.empty() || std::fabs(a.terms[ta.front()].coefficient) ==
                           std::fabs(b.terms[tb.front()].coefficient))) {
        if (a.lower != b.lower || a.upper != b.upper)
            return false;
        for (std::size_t i = 0; i < ta.size(); ++i)
            if (a.terms[ta[i]].coefficient != b.terms[tb[i]].coefficient)
                return false;
        return true;
    }
    const mpq_class s = scaleOf(a, ta), t = scaleOf(b, tb);
    const bool sameScale = s == t;
    if (!sameBound(exactLowerBound(a), a.lower, s, exactLowerBound(b), b.lower, t, sameScale) ||
        !sameBound(exactUpperBound(a), a.upper, s, exactUpperBound(b), b.upper, t, sameScale))
        return false;
    for (std::size_t i = 0; i < ta.size(); ++i)
        if (!sameRatio(exactCoefficient(a, ta[i]), s, exactCoefficient(b, tb[i]), t, sameScale))
            return false;
    return true;
}

std::size_t constraintHash(const LpRow& row) {
    // Equal numbers of the normal form have equal nearest doubles.
    const TermsByVariable order(row);
    std::size_t seed = row.terms.size();
    if (!row.exact && (order.empty() || std::fabs(row.terms[order.front()].coefficient) == 1)) {
        // Its own normal form, in doubles that are its numbers.
        mix(seed, row.lower);
        mix(seed, row.upper);
        for (std::size_t i : order) {
            mix(seed, static_cast<double>(row.terms[i].variable));
            mix(seed, row.terms[i].coefficient);
        }
        return seed;
    }
    const mpq_class scale = scaleOf(row, order);
    const LpExactBound lower = exactLowerBound(row), upper = exactUpperBound(row);
    mix(seed, lower ? normalDouble(row.lower, *lower, scale) : row.lower);
    mix(seed, upper ? normalDouble(row.upper, *upper, scale) : row.upper);
    for (std::size_t i : order) {
        mix(seed, static_cast<double>(row.terms[i].variable));
        mix(seed, normalDouble(row.terms[i].coefficient, exactCoefficient(row, i), scale));
    }
    return seed;
}
