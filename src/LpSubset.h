#ifndef VELKOR_LPSUBSET_H
#define VELKOR_LPSUBSET_H

#include "LinearProgram.h"

#include <vector>

// Part of the LP layer: shrinks an infeasible set of members of an LpProblem to an
// irreducible one, or only as far as the minimal stretch that one covers.
//
// `members` are the rows (with terms) and variable bounds that the solver sees;
// `onSight` are the members that are infeasible on their own (rows and variables whose
// bounds cannot be met, rows without terms whose bounds exclude 0); `support` is an
// infeasible subset of either (the members of a checked certificate, or one member
// infeasible on its own).
//
// When every member of the support has a known span, the search first narrows the
// stretch of positions: it asks whether the members inside the stretch without its
// first position, then without its last, are still infeasible (on sight, or by a
// solve), and goes on from the span of each new support, so that the stretch ends up
// minimal: every shorter stretch inside it is feasible. A deletion filter then drops
// every member whose removal keeps the rest infeasible.
//
// The result is infeasible and becomes feasible when any one member is dropped.
// `solves` grows by the LP solves used. Throws LpError when the solver fails.
std::vector<LpMember> shrinkToIrreducible(const LpProblem& problem,
                                          const std::vector<LpMember>& members,
                                          const std::vector<LpMember>& onSight,
                                          std::vector<LpMember> support, int& solves);

// The narrowing of shrinkToIrreducible alone: an infeasible subset whose stretch is the
// minimal one that shrinkToIrreducible's answer covers, without the deletion filter, so
// some of its members may be superfluous. When a member of `support` has no known span
// there is no stretch, and the answer is shrinkToIrreducible's.
std::vector<LpMember> shrinkToMinimalStretch(const LpProblem& problem,
                                             const std::vector<LpMember>& members,
                                             const std::vector<LpMember>& onSight,
                                             std::vector<LpMember> support, int& solves);

// Of the members infeasible on their own, the one whose span is shortest (unknown spans
// count as longest; the first of equals).
LpMember shortestOnSight(const LpProblem& problem, const std::vector<LpMember>& onSight);

#endif
