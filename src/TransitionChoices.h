#ifndef VELKOR_TRANSITIONCHOICES_H
#define VELKOR_TRANSITIONCHOICES_H

#include "Automaton.h"

#include <vector>

// The transitions a location path can take, and what the failures of some of them say
// about the others.
//
// A path array from the search fixes its locations; between two consecutive locations the
// automaton may have several transitions (several self-loops too), and each may give the
// path a different linear program. A pair of consecutive locations with more than one
// transition is open. This class walks through the choices, one transition per pair,
// starting with the first transition of every pair in the source location's nextTrans
// order (what the search wrote), so that a path without open pairs has exactly one
// choice, and counts up in lexicographic order, the first pair counting most.
//
// A failure is an infeasible subset S of the program of the current choice, found on the
// stretch of path positions first..last, with, per open pair k inside it (first < k <=
// last), the options whose rows at k include every row of S at k (a narrowing; an
// unnarrowed pair allows every option). Why a failure rules out every choice that takes
// an allowed option at each narrowed pair, at any shift and in any path through the
// stretch's locations:
//   - S alone is infeasible. Its members at pair k (rows of span k-1..k) are the only ones
//     that depend on the transition t[k]; its other members (variable bounds, end-of-stay
//     invariants) depend on the locations alone, and so does the layout of the variables.
//   - A choice that gives, at every narrowed pair, each row of S there has every member of
//     S in its program, so it is infeasible too.
//   - The rows refer to positions relative to each other; placed at another start step, S
//     only gains constraints (the free copies that the first pair's guards read become the
//     values of the previous stay).
// Hence a failure without a narrowed pair shows that no run passes its stretch's locations
// whatever the transitions: it is blocked at once. A window first..last of the path whose
// failures (those whose stretches lie inside it) rule out every choice of the open pairs
// inside it shows the same for the window's locations.
//
// When every choice has failed, the block is the shortest such window, the earliest of
// equals; the window that covers all failures is always one and the fallback when the
// search for a shorter one runs out of its budget.
class TransitionChoices {
public:
    // A failure's word on one pair: it holds whichever of `options` (indexes into
    // options(pair)) the pair takes.
    struct Narrowing {
        int pair;
        std::vector<int> options;
    };

    // The locations are read from the even indexes of `path` (`length` entries).
    TransitionChoices(Automaton& automaton, const int* path, int length);

    // Writes the current choice's transition IDs at the odd indexes of `path`.
    void apply(int* path) const;
    // Writes the first choice's transition IDs, as the search wrote them, at the odd
    // indexes of `path`.
    void applyFirst(int* path) const;

    // The transition IDs into position k (k >= 1), in the order they are tried.
    const std::vector<int>& options(int k) const { return options_[k]; }
    bool hasOpenPairs() const { return !open_.empty(); }
    // The open pairs k with first < k <= last, ascending.
    std::vector<int> openPairsIn(int first, int last) const;

    // Records that the current choice is infeasible on the path positions first..last,
    // with the given narrowings of pairs inside that stretch, and moves to the next choice
    // that no failure recorded so far rules out. False when the failures rule out every
    // choice; blockFirst..blockLast is then a window whose locations no run can pass.
    // A narrowing that allows every option says nothing and is dropped; one that misses
    // the current option is taken as the current option alone.
    bool failedOn(int first, int last, const std::vector<Narrowing>& narrowed);

    int blockFirst() const { return blockFirst_; }
    int blockLast() const { return blockLast_; }

private:
    struct Failure {
        int first;
        int last;
        std::vector<int> levels;                // the narrowed open pairs, as indexes of open_
        std::vector<std::vector<char>> allowed; // per narrowed pair: allowed[option]
    };

    // Failures filed by their deepest narrowed pair and each option they allow there, so
    // that a choice is compared only with the failures that could rule it out.
    class Index {
    public:
        explicit Index(const TransitionChoices& choices);
        void add(int failure);
        // The first open-pair index in [from, to) at which a filed failure rules out
        // `choice` (an option per open pair); -1 when none. Every failure compared costs
        // one unit of `budget`; -1 as well once the budget is spent.
        int ruledOutAt(const std::vector<int>& choice, int from, int to, long& budget) const;

    private:
        const TransitionChoices& choices_;
        std::vector<std::vector<std::vector<int>>> buckets_; // [level][option] -> failures
    };

    static bool rulesOut(const Failure& failure, const std::vector<int>& choice);
    // Counts `choice` up over the open pairs [lo, hi) from a change at `level`, to the
    // next combination that `index` does not rule out; false when there is none.
    bool advance(std::vector<int>& choice, int level, int lo, int hi, const Index& index,
                 long& budget) const;
    // Whether the failures inside the window a..b rule out every choice of its open pairs,
    // as far as a budget of comparisons allows finding out (false when it runs out).
    bool covered(int a, int b) const;
    // Sets the block to the shortest covered window, or to the cover of all failures.
    void chooseBlock();

    std::vector<std::vector<int>> options_; // per pair k (entering position k, k >= 1): IDs
    std::vector<int> open_;                 // the open pairs, ascending
    std::vector<int> levelOf_;              // per pair: its index in open_, or -1
    std::vector<int> choice_;               // per open pair: the current option
    std::vector<Failure> failures_;         // the failures with a narrowed pair
    Index index_;
    int blockFirst_ = -1;
    int blockLast_ = -1;
};

#endif
