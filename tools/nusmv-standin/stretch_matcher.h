#ifndef VELKOR_NUSMV_STANDIN_STRETCH_MATCHER_H
#define VELKOR_NUSMV_STANDIN_STRETCH_MATCHER_H

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// An Aho-Corasick automaton over sequences of location numbers that recognises the end of
// any of a set of stretches.
//
// A state stands for the longest suffix of the locations read so far that is a prefix of
// some stretch. After each location, matched() tells whether a whole stretch ends there,
// also one that is a proper suffix of a longer prefix (through the failure links). There
// is one state per distinct stretch prefix, plus the start: at most 1 + the stretches'
// total length. Every state but the start belongs to one location, the last one read.
class StretchMatcher {
public:
    static constexpr std::size_t start = 0;

    explicit StretchMatcher(const std::vector<std::vector<std::size_t>>& stretches);

    std::size_t size() const { return nodes_.size(); }
    // The state after reading `location` in `state`.
    std::size_t next(std::size_t state, std::size_t location);
    // A stretch ends at the last location read.
    bool matched(std::size_t state) const { return nodes_[state].matched; }

private:
    struct Node {
        std::map<std::size_t, std::size_t> children;
        std::size_t failure = start;
        bool matched = false;
    };
    std::vector<Node> nodes_;
    // next() of states without the child, found once through the failure links.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> known_;
};

#endif
