#ifndef VELKOR_BOUNDEDVERIFICATION_H
#define VELKOR_BOUNDEDVERIFICATION_H

#include "AlternativeRows.h"
#include "Automaton.h"
#include "TransitionChoices.h"
#include "Verification.h"
#include "nusmv.h"

#include <memory>
#include <string>
#include <vector>

// MiniSat comes last, and its lifted-boolean macros are removed right after it: the
// class below holds a solver by value, so every unit that includes this header sees
// MiniSat, but none should find the lower-case names l_True, l_False, l_Undef and
// var_Undef defined as macros. MiniSat's own inline code has been expanded by then.
// Consequence: a unit that needs another MiniSat header must include it before this
// one, and must spell the constants as Minisat::lbool(true) and so on.
#include <minisat/core/Solver.h>
#undef l_True
#undef l_False
#undef l_Undef
#undef var_Undef

// The bounded reachability check of one automaton: one object per run.
//
// The location graph is unrolled once, for steps 0 to `bound`, into one SAT solver:
// step variable x(s, k) = s + k*stNum + 1 says that the automaton is in location s after
// k discrete steps. Every model of the unrolling puts the automaton in exactly one
// location per step and moves it along a transition at every step (a loop back to the
// same location included) until it reaches the target or a location without
// transitions, and keeps it there. The search asks for a model that is in the target at
// step i, for i = 0..bound, and turns it into a path array (location, transition,
// location, ...): one path position per step up to the target's first arrival, the
// forced stays merged. The path check then tries the transitions between its locations
// (TransitionChoices): a feasible choice is the witness. An infeasible one's subset says
// which other choices fail alike (AlternativeRows compares the rows that the transitions
// give). Once the failures rule out every choice, the stretch of consecutive locations
// that they show no run can follow is forbidden at every start step where it fits, and
// the same depth is asked again. Every model maps onto exactly one path array, and the clause at
// the stretch's own start step excludes it, so the search ends after finitely many
// checks.
//
// analyze() prints the verdict and the statistics on standard output, then runs the
// proof step of the proof back end, which receives every forbidden stretch. Running out
// of memory, in the search or in the proof step, is reported on the error stream and
// ends that part; analyze() still returns normally.
class BoundedVerification : public Verification {
private:
    Automaton* automaton;   // numbered model; not owned
    int bound;              // steps 0..bound are unrolled
    std::string reachPath;  // path text of the witness; empty until one is found
    int* traversedPath;     // unused; the search keeps its own step buffer
    int call_lp;            // path checks made so far
    int target;             // ID of the target location
    int stNum;              // number of locations
    // The unrolling and, later, the blocking clauses; analyze() releases the solver once
    // the search is over, so that the proof step has its memory.
    std::unique_ptr<Minisat::Solver> solver;
    nusmv LTL_proof; // proof back end

public:
    BoundedVerification(Automaton* aut, int bound, int target);

    // The whole check with its report; always true.
    bool analyze();
    int getCall_lp();
    int getBound();
    std::string getReachPath();

private:
    // 0 witness found, 1 no path reaches the target within the bound, 2 error.
    int SatTraverse();
    // What the last failure (pathStart..pathEnd, its step rows kept) says about each open
    // pair inside it: the options that give every row of the subset at that pair.
    // `alternatives` is made when first needed.
    std::vector<TransitionChoices::Narrowing>
    narrowings(const TransitionChoices& choices, std::unique_ptr<AlternativeRows>& alternatives,
               const int* path, int length);
    // Whether the path's first location, the initial one, stands nowhere else in it. So it
    // is for every path the search offers: the part from a later visit on would be a
    // shorter path from step 0, decided at an earlier depth.
    bool noLaterInitialLocation(const int* path, int length) const;
    // Adds the unrolling of steps 0..bound to the solver; once per run.
    void encodeGraph();
    // The step variable of location stateID at step loop.
    int encode(int stateID, int loop);
    // array[0] = step, array[1] = location ID of step variable code; inverse of encode.
    void decode(int code, int* array);
    // Whether the unrolling keeps the automaton in `location` once it is there: the target
    // and a location without transitions.
    bool staysPut(int location);
    // Turns a step array of bound+1 location IDs into a path array, repeated steps merged
    // where the automaton stays put; returns its length.
    int getPathArrayFromNode(int* traversedPath, int* path);
    // Names of the first `step` IDs joined by "^".
    std::string getPathByArray(int* traversePath, int step);
    // Forbids the stretch pathStart..pathEnd of patharray at every start step where it
    // fits, and hands it to the proof back end.
    void addConstraint(int* patharray, int step);

    friend class BoundedVerificationTestAccess; // unit tests reach the private steps
};

// Observation point for unit tests; the program never sets it. While non-null, every
// clause that a BoundedVerification hands to its solver is appended here, in order, as
// MiniSat literal codes (2v for x_v, 2v+1 for its negation). MiniSat simplifies clauses
// as they arrive (units are assigned, satisfied clauses dropped), so its own clause
// database cannot show what the engine wrote.
extern std::vector<std::vector<int>>* boundedVerificationClauseLog;

#endif
