#ifndef VELKOR_PATHROWS_H
#define VELKOR_PATHROWS_H

#include "Automaton.h"
#include "LinearProgram.h"

#include <iostream>
#include <string>
#include <vector>

// The linear program of one path array, one family of variables or rows at a time:
// what Verification::pathEncode puts together. Every variable and row carries the name
// of its path positions and the same positions as its LP span:
//   variable copy x[k][V]   automaton + "_v_" + (id of V + 1) + "_" + k   span k..k
//   dwell time d[k]         automaton + "_t_" + k                       span k..k
//   rows of the step into position k (flows and resets, start-of-stay invariants,
//   guards)                 (k - 1) + "_" + k                           span k-1..k
//   end-of-stay invariants  k                                           span k..k
// A guard on the path's first transition gets free copies of position 0 of its own,
// named with position 0.
//
// The rows hold the model's numbers as read: where a start-of-stay invariant moves the
// terms of reset variables over to its bounds, the bounds are computed in rationals and
// kept as such in the row (LpRow::exact) when they are no doubles.
//
// Each add function answers false after a modelling error, whose message it has printed
// on `messages` (the error stream unless the constructor was given another; none when
// given null); rows added before stay in the program. Each checks the numbers and
// variables it uses itself, so any one may be called alone.
class PathRows {
public:
    // `transNum` positions after the first; the automaton's variables must be numbered
    // 0 .. n-1 in list order (checked by variablesAreNumbered).
    PathRows(LpProblem& model, const Automaton& automaton, int transNum,
             std::ostream* messages = &std::cerr);

    // The variable copies of positions 1 .. transNum, then their dwell times.
    void addCopiesAndDwellTimes();
    bool variablesAreNumbered() const;

    // The rows of the step into position k, entering `st` by `pre`; in the program's
    // order: flows and resets, end-of-stay invariants, start-of-stay invariants, guards.
    bool addFlowAndResetRows(int k, const State& st, const Transition& pre);
    bool addEndOfStayInvariantRows(int k, const State& st);
    bool addStartOfStayInvariantRows(int k, const State& st, const Transition& pre);
    bool addGuardRows(int k, const Transition& pre);

private:
    int copy(int k, const Variable* v) const { return (k - 1) * variableNum_ + v->id; }
    int dwell(int k) const { return transNum_ * variableNum_ + k - 1; }
    // The copy that a guard of the step into position k reads: that of position k - 1.
    int guardCopy(int k, const Variable* v);

    LpProblem& model_;
    const Automaton& automaton_;
    std::ostream silent_{nullptr}; // discards what is written to it
    std::ostream& out_;            // where modelling errors are reported
    const int variableNum_;
    const int transNum_;
    std::vector<std::string> copyPrefix_; // automaton + "_v_" + m + "_", m from 1
    int firstGuardCopies_ = -1;           // index of the first copy of position 0
};

#endif
