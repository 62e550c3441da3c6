#ifndef VELKOR_EXACTBASIS_H
#define VELKOR_EXACTBASIS_H

#include "LinearProgram.h"

#include <gmpxx.h>
#include <vector>

// The basic solution of a simplex basis in exact (GMP rational) arithmetic, to check a
// floating-point solver's final basis. Part of the LP layer.
//
// Every non-basic variable has its value (a bound, or 0 when free): `known` is set and
// `values` holds it. Every non-basic row is an equation that holds its term sum at a
// value. The basic variables, one per equation, are found by substitution (an equation
// with one unknown left fixes it), and where that stalls, by sparse elimination of the
// rest. Answers true when every variable is known and every equation holds; false for a
// singular system, which leaves `values` incomplete.
struct BasisTerm {
    int variable; // index into `values`
    mpq_class coefficient;
};
struct BasisEquation {
    std::vector<BasisTerm> terms;
    mpq_class value;
};
bool solveBasisExactly(const std::vector<BasisEquation>& equations, std::vector<char>& known,
                       std::vector<mpq_class>& values);

#endif
