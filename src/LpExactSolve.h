#ifndef VELKOR_LPEXACTSOLVE_H
#define VELKOR_LPEXACTSOLVE_H

#include "LinearProgram.h"
#include "LpVerdictCheck.h"

#include <vector>

// The exact arbiter of the LP layer: decides in rational arithmetic whether part of an
// LpProblem has a point, with the Parma Polyhedra Library's MIP_Problem (an exact
// simplex over GMP rationals). Every double of the program is taken as the rational
// number it is, and a row's exact rationals (LpRow::exact) where it has them. Slow next to GLPK; the layer calls it only where GLPK's answer could not
// be certified. Part of the LP layer.
//
// The part decided: the active rows among `rows` and the active bounds of the variables
// among `variables`, which must hold every variable those rows use. Inactive members
// count as free.
//
// Answers whether a point exists. When it does and `point` is given, `point` receives
// one value per variable of the problem: the exact point's coordinates rounded toward
// zero to a double (variables outside `variables` hold 0), so the doubles themselves may
// miss a row by a rounding. Throws LpError when the library fails.
bool decideExactly(const LpProblem& problem, const LpActivity& active,
                   const std::vector<int>& rows, const std::vector<int>& variables,
                   std::vector<double>* point = nullptr);

#endif
