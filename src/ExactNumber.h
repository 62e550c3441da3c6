#ifndef VELKOR_EXACTNUMBER_H
#define VELKOR_EXACTNUMBER_H

#include <gmpxx.h>

#include <cassert>
#include <cmath>

// The rational number that a finite double is, without rounding: GMP's mpq_set_d is
// exact (a double is a dyadic fraction, which a rational holds in full). gmpxx's
// constructor from double goes through it as well; this helper names the intent and
// refuses infinities and NaN, which have no rational value.
inline mpq_class exactValue(double value) {
    assert(std::isfinite(value));
    mpq_class q;
    mpq_set_d(q.get_mpq_t(), value);
    return q;
}

#endif
