#ifndef VELKOR_TRANSITIONCHOICES_H
#define VELKOR_TRANSITIONCHOICES_H

#include "Automaton.h"

#include <vector>

// The transitions a location path can take.
//
// A path array from the search fixes its locations; between two consecutive locations the
// automaton may have several transitions (several self-loops too), and each may give the
// path a different linear program. This class walks through those choices, one transition
// per pair of consecutive locations, starting with the first transition of every pair in
// the source location's nextTrans order, so that a path without such pairs has exactly
// one choice, the one the search wrote.
//
// After a choice is found infeasible on the stretch of path positions first..last, no
// later choice agrees with it on every transition inside that stretch (the transitions
// entering positions first+1..last): such a choice has the same rows on the stretch and
// fails for the same reason. The stretch of a path position set depends only on the
// locations at those positions and the transitions between them.
//
// When every choice has failed, the covering stretch (the smallest first, the largest
// last of all failures) is infeasible whichever transitions are taken: every choice either
// failed on a stretch inside it or agrees, inside it, with one that did.
class TransitionChoices {
public:
    // The locations are read from the even indexes of `path` (`length` entries); the
    // transitions between them must exist.
    TransitionChoices(Automaton& automaton, const int* path, int length);

    // Writes the current choice's transition IDs at the odd indexes of `path`.
    void apply(int* path) const;
    // Writes the first choice's transition IDs, as the search wrote them, at the odd
    // indexes of `path`.
    void applyFirst(int* path) const;

    // Records that the current choice is infeasible on the path positions first..last and
    // moves to the next choice that no failure recorded so far rules out. False when no
    // choice is left; the covering stretch then holds every failure.
    bool failedOn(int first, int last);

    int coverFirst() const { return coverFirst_; }
    int coverLast() const { return coverLast_; }

private:
    // A choice that failed, restricted to the pairs inside its stretch.
    struct Failure {
        int first;              // path position where the stretch starts
        int last;               // path position where it ends
        std::vector<int> taken; // option index of the pairs first+1..last
    };

    bool matches(const Failure& failure) const;
    // Moves to the next choice at or after a change of the open pair at `level` that no
    // failure rules out; false when there is none.
    bool advanceFrom(int level);

    std::vector<std::vector<int>> options_; // per pair k (entering position k, k >= 1): IDs
    std::vector<int> current_;              // per pair: index into options_[k]
    std::vector<int> open_;                 // the pairs with more than one option, ascending
    std::vector<std::vector<Failure>> failuresByLevel_; // keyed by the deepest open pair
    int coverFirst_ = -1;
    int coverLast_ = -1;
};

#endif
