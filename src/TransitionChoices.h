#ifndef VELKOR_TRANSITIONCHOICES_H
#define VELKOR_TRANSITIONCHOICES_H

#include "Automaton.h"
#include "LearnedFailures.h"

#include <memory>
#include <unordered_set>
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
// choice, and counts up in lexicographic order, the first pair counting most, skipping
// every choice that a failure rules out.
//
// A failure is an infeasible subset S of the program of the current choice, found on the
// stretch of path positions first..last, with, per open pair k inside it (first < k <=
// last), the options whose rows at k include every row of S at k, compared in their
// normal form (a narrowing; an unnarrowed pair allows every option). Each narrowing must
// allow the current option, whose rows S was taken from; this is asserted, and a release
// build takes one that does not as the current option alone, which claims the least, so
// that the walk still moves on. Why a failure rules out every choice that takes an allowed
// option at each narrowed pair, in any path through the stretch's locations, at its own
// position and at every other position of at least 1:
//   - S alone is infeasible. Its members at pair k (rows of span k-1..k) are the only ones
//     that depend on the transition t[k]; its other members (variable bounds, end-of-stay
//     invariants) depend on the locations alone, and so does the layout of the variables.
//     A row in normal form says what the row says (both are divided by a positive
//     number), so a choice whose rows at every narrowed pair say what S's rows there say
//     holds S up to such factors, and is infeasible too.
//   - Rows refer to positions only relatively: placing the stretch at another position
//     renames the variables one to one and leaves S infeasible. The guards of the pair
//     entering position 1 read free copies of position 0, which the path's program and
//     AlternativeRows both add last, so the layouts match; placed at a later position,
//     the same guards read the copies of the previous stay instead, the same renaming.
//     The transitions entering position 1 must reset every variable (an option that does
//     not gives no rows and is allowed by no narrowing), so their flow rows are the
//     same at every position.
//   - Position 0, the initial location, has no stay in the program: a stretch learned
//     at a later position does not hold there. None is ever applied there, because no
//     path that the search offers holds the initial location at a later position: the
//     part of such a path from the last visit of the initial location on is a shorter
//     path from step 0, which an earlier depth decided; had it a feasible choice, the
//     search would have stopped, and otherwise a stretch of it was blocked at every
//     start step where it fits, so the longer path was never offered. So every stretch
//     at position 0 was learned there.
// Failures are kept for the whole check in LearnedFailures, by the stretch's locations
// (option numbers, like the stretch, mean the same on every path). A path takes up the
// failures of every stretch it holds, at every position where it holds it, before its
// first check, and a failure found on it is taken up at each of those positions too.
//
// Hence a failure without a narrowed pair shows that no run passes its stretch's locations
// whatever the transitions: it is blocked at once and not kept. A window first..last of
// the path whose failures (those whose stretches lie inside it) rule out every choice of
// the open pairs inside it shows the same for the window's locations. When every choice
// has failed, the block is the shortest such window, the earliest of equals. The window
// that covers all failures is always one; it is the fallback only when the search for a
// shorter one has spent its budget, which grows with the work of the walk.
class TransitionChoices {
public:
    // A failure's word on one pair: it holds whichever of `options` (indexes into
    // options(pair)) the pair takes.
    struct Narrowing {
        int pair;
        std::vector<int> options;
    };

    // The locations are read from the even indexes of `path` (`length` entries). The
    // failures of `learned` whose stretches this path holds rule out choices from the
    // start, and what fails here is added to it; without it, the failures are this
    // object's own.
    TransitionChoices(Automaton& automaton, const int* path, int length,
                      LearnedFailures* learned = nullptr);
    TransitionChoices(const TransitionChoices&) = delete;
    TransitionChoices& operator=(const TransitionChoices&) = delete;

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

    // Whether there is a current choice to check: false when the learned failures rule
    // out every choice from the start; blockFirst..blockLast is then set.
    bool hasChoice() const { return hasChoice_; }

    // Records that the current choice is infeasible on the path positions first..last,
    // with the given narrowings of pairs inside that stretch, and moves to the next choice
    // that no failure rules out. False when the failures rule out every choice;
    // blockFirst..blockLast is then a window whose locations no run can pass. A narrowing
    // that allows every option says nothing and is dropped.
    bool failedOn(int first, int last, const std::vector<Narrowing>& narrowed);

    int blockFirst() const { return blockFirst_; }
    int blockLast() const { return blockLast_; }

private:
    // A stretch's failures placed at path position `base`.
    struct Instance {
        const FailureTrie* trie;
        int base;
        int last; // base + the stretch's pairs
    };
    // A trie node of an instance that the options chosen so far have reached.
    struct Item {
        int instance;
        int node;
    };
    enum class Outcome { Found, None, OutOfBudget };

    // Takes up the failures of `trie` at every position where the path holds `stretch`.
    void placeEverywhere(const FailureTrie& trie, const std::vector<int>& stretch);
    void place(const FailureTrie& trie, int base, int length);
    // The least choice over the open-pair indexes [lo, hi) that is not below `choice`
    // there and that no instance inside the window a..b rules out, written to `choice`.
    // Every option tried costs one unit of `budget`.
    Outcome search(std::vector<int>& choice, int lo, int hi, int a, int b, long& budget) const;
    // Moves choice_ to the least choice not below it that no failure rules out; false
    // when there is none.
    bool walk();
    // The items that option `option` at open-pair index `level` leads to from `in`, and
    // the instances inside a..b that start there; true when a failure is complete.
    bool step(const std::vector<Item>& in, int level, int option, std::vector<Item>& out, int a,
              int b) const;
    // Whether the instances inside the window a..b rule out every choice of its open pairs.
    bool covered(int a, int b, long& budget) const;
    // Sets the block to the shortest covered window, or to the cover of all failures.
    void chooseBlock();

    std::vector<int> locations_;            // per path position
    std::vector<std::vector<int>> options_; // per pair k (entering position k, k >= 1): IDs
    std::vector<int> open_;                 // the open pairs, ascending
    std::vector<int> levelOf_;              // per pair: its index in open_, or -1
    std::vector<int> choice_;               // per open pair: the current option
    std::unique_ptr<LearnedFailures> own_;  // when no store was given
    LearnedFailures& learned_;
    std::vector<Instance> instances_;
    std::vector<std::vector<int>> startingAt_; // per open-pair index: instances that start
    std::unordered_set<const FailureTrie*> placed_;
    long walkSteps_ = 0; // options tried by the walk, which the window search may spend
    int checks_ = 0;     // failures recorded
    bool hasChoice_ = true;
    int blockFirst_ = -1;
    int blockLast_ = -1;
};

#endif
