#ifndef VELKOR_LPVERDICTCHECK_H
#define VELKOR_LPVERDICTCHECK_H

#include "LinearProgram.h"

#include <vector>

// Independent re-checks of a floating-point solver's verdicts, computed in long double
// from the original data of an LpProblem. Part of the LP layer; not used elsewhere.
//
// Both checks look at the "active" part of a program only: a row or a variable's bounds
// that is not active counts as free (both bounds infinite).

// Which rows and which variables' bounds are active.
struct LpActivity {
    std::vector<char> row;   // one flag per row of the problem
    std::vector<char> bound; // one flag per variable of the problem
};

// True when `point` (one value per variable) meets every active row and bound within a
// relative tolerance of 1e-9 (relative to the larger of 1, the bound and the sum of the
// absolute values of the row's terms). `rows` lists the rows to look at.
bool pointMeetsRows(const LpProblem& problem, const LpActivity& active,
                    const std::vector<int>& rows, const std::vector<int>& variables,
                    const std::vector<double>& point);

// A Farkas certificate: one multiplier per row (rows not listed have multiplier 0).
struct RowMultiplier {
    int row;
    double value;
};

// The outcome of checking a certificate. When `proven`, the members of `support`
// alone are infeasible; the certificate shows it with a margin above the relative
// tolerance. When not proven, `support` still lists the members the certificate used.
struct CertificateCheck {
    bool proven = false;
    std::vector<LpMember> support;
};

// Checks that the multipliers prove the active program infeasible: with
// g = sum of y_i * row_i over the variables, the identity sum y_i r_i = sum g_j x_j holds
// for every point, so disjoint ranges of the two sides over the active bounds prove
// that no point exists. A g_j that cancels to within 1e-11 of its terms' magnitude
// counts as zero.
CertificateCheck checkCertificate(const LpProblem& problem, const LpActivity& active,
                                  const std::vector<RowMultiplier>& multipliers);

#endif
