#ifndef VELKOR_LPVERDICTCHECK_H
#define VELKOR_LPVERDICTCHECK_H

#include "LinearProgram.h"

#include <gmpxx.h>

#include <vector>

// Exact re-checks of a floating-point solver's verdicts, computed in rational arithmetic
// (GMP) from the original data of an LpProblem: every double, the solver's point and its
// multipliers included, is taken as the rational number it is, without rounding, and a row's
// exact rationals (LpRow::exact) stand for its doubles where it has them. A check
// that passes is a proof; one that fails only says that the solver's answer proves
// nothing, and the caller must decide another way. Part of the LP layer.
//
// Both checks look at the "active" part of a program only: a row or a variable's bounds
// that is not active counts as free (both bounds infinite).

// Which rows and which variables' bounds are active.
struct LpActivity {
    std::vector<char> row;   // one flag per row of the problem
    std::vector<char> bound; // one flag per variable of the problem
};

// True when `point` (one value per variable) meets every active row in `rows` and every
// active bound of the variables in `variables` exactly.
bool pointMeetsRows(const LpProblem& problem, const LpActivity& active,
                    const std::vector<int>& rows, const std::vector<int>& variables,
                    const std::vector<double>& point);

// The same for a point of rational values.
bool rationalPointMeetsRows(const LpProblem& problem, const LpActivity& active,
                            const std::vector<int>& rows, const std::vector<int>& variables,
                            const std::vector<mpq_class>& point);

// A Farkas certificate: one multiplier per row (rows not listed have multiplier 0).
struct RowMultiplier {
    int row;
    double value;
};

// The outcome of checking a certificate. When `proven`, the members of `support` alone
// are infeasible, exactly. When not proven, `support` lists the rows the certificate
// used, which the caller may decide on their own.
struct CertificateCheck {
    bool proven = false;
    std::vector<LpMember> support;
};

// Checks that the multipliers prove the active program infeasible: with
// g = sum of y_i * row_i over the variables, the identity sum y_i r_i = sum g_j x_j holds
// for every point, so disjoint ranges of the two sides over the active bounds prove
// that no point exists. Multipliers below 1e-12 of the largest are left out first (the
// proof stays a proof with any multipliers); everything after that is exact, so a g_j
// that does not cancel exactly on a free variable leaves that side unbounded.
CertificateCheck checkCertificate(const LpProblem& problem, const LpActivity& active,
                                  const std::vector<RowMultiplier>& multipliers);

#endif
