#ifndef VELKOR_ALTERNATIVEROWS_H
#define VELKOR_ALTERNATIVEROWS_H

#include "Automaton.h"
#include "LinearProgram.h"
#include "PathRows.h"

#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

// What each transition between two consecutive locations of a path gives the path's
// linear program.
//
// Of the rows that Verification::pathEncode writes, only those of the step into position
// k (span k-1..k: flows and resets, start-of-stay invariants, guards) depend on the
// transition t[k] that enters position k; the variables, their bounds and the
// end-of-stay invariants depend on the locations alone. This class builds the step rows
// of any transition into position k over exactly the variables of the path's program, so
// that a row of an infeasible subset can be looked for among the rows of another
// transition, compared by what the rows say (sameConstraint), not by who made them.
//
// Nothing is printed: a transition whose rows cannot be built (a modelling error) gives
// no row at all, and is alike to no other.
class AlternativeRows {
public:
    // The locations are read from the even indexes of `path` (`length` entries).
    AlternativeRows(Automaton& automaton, const int* path, int length);

    // The indexes into `optionIDs` (transition IDs into position k, k >= 1) of the
    // transitions whose step rows at k hold a row that says what each of `rows` says.
    std::vector<int> optionsGiving(int k, const std::vector<int>& optionIDs,
                                   const std::vector<LpRow>& rows);

private:
    struct Hash {
        std::size_t operator()(const LpRow& row) const { return constraintHash(row); }
    };
    struct Same {
        bool operator()(const LpRow& a, const LpRow& b) const { return sameConstraint(a, b); }
    };
    using RowSet = std::unordered_set<LpRow, Hash, Same>;

    // The step rows of transition `transitionID` into position k; null when they cannot be
    // built. Built once, then kept.
    const RowSet* rowsOf(int k, int transitionID);

    Automaton& automaton_;
    std::vector<int> locations_; // per path position
    LpProblem scratch_;          // the variables of the path's program, then built rows
    PathRows rows_;
    bool usable_;                // whether the variables could be laid out
    std::map<std::pair<int, int>, std::unique_ptr<RowSet>> built_; // (k, ID); null: error
};

#endif
