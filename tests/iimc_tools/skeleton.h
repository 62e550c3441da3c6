#ifndef VELKOR_IIMC_TOOLS_SKELETON_H
#define VELKOR_IIMC_TOOLS_SKELETON_H

#include <random>
#include <string>
#include <vector>

// The discrete skeleton of an automaton as the proof step sees it: named locations, one
// initial, transitions, a target and forbidden stretches of locations. In a run the
// target and every location without transitions keep their location for ever.
struct Skeleton {
    std::vector<std::string> names;
    int initial = 0;
    std::vector<std::vector<int>> successors; // per location, transition targets in order
    int target = 0;
    std::vector<std::vector<int>> stretches; // each a sequence of locations

    // The successors a run may take from `s` (the location itself when it stays).
    std::vector<int> moves(int s) const;
};

// A small random skeleton; stretches follow the graph more often than not, so that they
// actually cut runs.
Skeleton random_skeleton(std::mt19937& rng);

// The proof model of velkor-iimc (one boolean per location, TRANS rules) and that of
// velkor (an enumerated state variable), both with the LTL property
// !((G !(stretch))&...&(F target)).
std::string onehot_smv(const Skeleton& s);
std::string enumerated_smv(const Skeleton& s);

// Decides the LTL property by explicit search: false exactly when some infinite run
// from the initial location visits the target and never shows a stretch. The search runs
// over locations together with the recent history the stretches can see.
bool property_holds(const Skeleton& s);

// The skeleton in a few words, for failure messages.
std::string describe(const Skeleton& s);

#endif
