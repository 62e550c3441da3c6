#ifndef VELKOR_LEARNEDFAILURES_H
#define VELKOR_LEARNEDFAILURES_H

#include <cstdint>
#include <memory>
#include <vector>

// The failed choices of transitions learned on one stretch of locations, kept as a trie.
//
// A stretch is a sequence of locations l0 .. lL; pair j (1 <= j <= L) is the step from
// l(j-1) into lj, and its options are the transitions between those two locations, in
// the order of l(j-1)'s outgoing transitions (so option numbers mean the same on every
// path). A failure says: every choice that takes, at each of its narrowed pairs, one of
// the options it allows there is infeasible on this stretch. A trie edge is one narrowed
// pair (its offset j and the options allowed), the edges of a path from the root ascend
// in j, and a failure ends in a terminal node. Memory grows with the narrowed pairs that
// failures do not share.
//
// The trie is kept small as it grows: a failure that a terminal node on its way already
// holds is not added, a node that becomes terminal drops what hangs below it (held by
// it), and a node whose terminal children at one pair allow every option there becomes
// terminal itself. A terminal root says that every choice fails on the stretch.
class FailureTrie {
public:
    // One narrowed pair of a failure: the pair's offset in the stretch and, per option of
    // the pair, whether the failure allows it.
    struct Narrowing {
        int pair;
        std::vector<bool> allowed;
    };

    static constexpr int root = 0;

    FailureTrie();

    // Adds a failure; its narrowings in ascending pairs, each allowing some but not all
    // of its pair's options.
    void add(const std::vector<Narrowing>& narrowed);

    bool terminal(int node) const { return nodes_[node].firstChild == terminalMark; }
    // The children of `node` in ascending pairs: first, then next, until -1.
    int firstChild(int node) const { return terminal(node) ? -1 : nodes_[node].firstChild; }
    int next(int node) const { return nodes_[node].next; }
    // The pair and options of the edge into `node` (not the root).
    int pair(int node) const { return nodes_[node].pair; }
    bool allows(int node, int option) const;

    // Whether no failure was added.
    bool empty() const { return firstChild(root) < 0 && !terminal(root); }
    // Nodes in use, for measurements.
    std::size_t size() const { return nodes_.size() - free_.size(); }

private:
    static constexpr int terminalMark = -2;

    struct Node {
        int pair = 0;          // offset of the edge's pair in the stretch
        std::uint32_t options; // allowed options as bits, or an index into wide_
        int firstChild = -1;   // -1: none; terminalMark: a failure ends here
        int next = -1;         // the next sibling
        bool wide = false;     // the pair has more options than bits
    };

    int newNode(const Narrowing& n);
    bool sameEdge(int node, const Narrowing& n) const;
    void makeTerminal(int node);
    void release(int node); // `node` and what hangs below it
    // Whether the terminal children of `node` at one pair allow every option there.
    bool coveredBelow(int node) const;

    std::vector<Node> nodes_;
    std::vector<int> free_;                     // released nodes, for reuse
    std::vector<std::vector<bool>> wide_;       // options of pairs with many options
    std::vector<int> optionCount_;              // per pair offset: its number of options
};

// The failures learned during one check, per stretch of locations, found by the locations.
//
// A stretch's failures hold wherever the stretch stands in a later path (see
// TransitionChoices for why, and for position 0).
class LearnedFailures {
public:
    // The trie of the stretch `locations` (at least two), made when first asked for.
    FailureTrie& stretch(const std::vector<int>& locations);

    // Calls found(position, count, trie) for every stretch of `count` locations with
    // failures that stands in `locations` (one path's locations) at `position`.
    template <typename Found>
    void forEachIn(const std::vector<int>& locations, Found&& found) const {
        for (std::size_t a = 0; a < locations.size(); ++a) {
            int node = 0;
            for (std::size_t p = a; p < locations.size(); ++p) {
                node = child(node, locations[p]);
                if (node < 0)
                    break;
                if (nodes_[node].stretch >= 0 && !stretches_[nodes_[node].stretch]->empty())
                    found(static_cast<int>(a), static_cast<int>(p - a + 1),
                          *stretches_[nodes_[node].stretch]);
            }
        }
    }

private:
    // A trie over locations: the path from the root spells a stretch.
    struct Node {
        std::vector<std::pair<int, int>> children; // (location, node), by location
        int stretch = -1;                          // index into stretches_, or -1
    };

    int child(int node, int location) const;

    std::vector<Node> nodes_{1};
    std::vector<std::unique_ptr<FailureTrie>> stretches_;
};

#endif
