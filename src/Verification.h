#ifndef VELKOR_VERIFICATION_H
#define VELKOR_VERIFICATION_H

#include "Automaton.h"
#include "LinearProgram.h"

#include <string>
#include <vector>

// The check of one candidate path as a linear program.
//
// pathEncode writes the program of a path array: for every location the path enters
// after its first one, a copy of each continuous variable (its value at the end of the
// stay) and a dwell time, and rows for flows, resets, invariants and guards. Every
// variable and row carries a name that tells its path position, so that the members of
// an irreducible infeasible subset can be read back into a stretch of the path.
//
// CheckTheProblem answers 0 when the path's program is feasible, 1 when it is
// infeasible (pathStart..pathEnd then hold the smallest and largest path position that
// the subset touches), and 2 on a modelling error or any failure of the solver, whose
// message goes to the error stream. Both verdicts are exact, over the program's numbers
// taken as rationals (see LinearProgram.h). Nothing of a path's program outlives its
// check, except, when asked for with keepStepRows, the rows of the subset that belong to
// a step (span k-1..k): what the choice of transitions can change.
class Verification {
protected:
    int pathStart;    // first path position of the last forbidden stretch
    int pathEnd;      // last path position of the last forbidden stretch
    bool IISPathFlag; // unused; kept false

public:
    Verification();
    int CheckTheProblem(Automaton* ha, int* patharray, int length);
    // Adds the rows of the path's program to `model`. 0 when complete, 1 after a
    // modelling error whose message has gone to the error stream. LpError from the LP
    // layer passes to the caller.
    int pathEncode(LpProblem& model, Automaton* ha, int* patharray, int length);
    // The root algorithm of the last check that got as far as solving; empty before.
    std::string getAlgorithm();
    // Whether later checks keep the step rows of their infeasible subset; off at first.
    void keepStepRows(bool keep) { keepStepRows_ = keep; }
    // The step rows of the last check that answered 1 while keeping them was on: copies,
    // with their spans, of every row of the subset whose span is k-1..k for some k.
    // Empty otherwise.
    const std::vector<LpRow>& stepRows() const { return stepRows_; }

private:
    std::string solve_alg;
    bool keepStepRows_ = false;
    std::vector<LpRow> stepRows_;

    // The last "_"-separated field of name, read as strtol reads a decimal number.
    int getVarIndex(std::string name);
    // The first and second "_"-separated fields of name, read as getVarIndex does; a
    // name with one field gives it for both.
    void getConIndex(std::string name, int& small, int& max);
    // Whether the positions that every variable's and row's name encodes, as read back
    // by the two readers above, are the span the LP layer records for it: the subset of
    // an infeasible program is read back from both. Checked in debug builds.
    bool namesAgreeWithSpans(const LpProblem& model);

    friend class VerificationTestAccess; // unit tests reach the name readers
};

#endif
