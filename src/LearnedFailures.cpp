/*
 * Stores learned failures in two layers of tries. LearnedFailures maps a sequence of locations,
 * one trie node per location, to the FailureTrie of that stretch, and each FailureTrie holds the
 * stretch's failures as paths of narrowed pairs that end in terminal nodes. Nodes live in flat
 * vectors and are linked by index (first child, next sibling), and FailureTrie reuses released
 * slots through free_. add is the only call that changes a FailureTrie; it keeps siblings in
 * ascending pairs, which coveredBelow needs in order to see each pair's children as one run.
 */
#include "LearnedFailures.h"

#include <algorithm>
#include <cassert>

// The single starting node is the root, with no children and not terminal, so the trie starts
// empty.
FailureTrie::FailureTrie() : nodes_(1) {}

bool FailureTrie::allows(int node, int option) const {
    const Node& n = nodes_[node];
    // Wide nodes keep their flags in wide_; an option past those flags, or past bit 31 in the bit
    // form, reads as not allowed.
    if (n.wide)
        return static_cast<std::size_t>(option) < wide_[n.options].size() &&
               wide_[n.options][option];
    return option >= 0 && option < 32 && ((n.options >> option) & 1u) != 0;
}

int FailureTrie::newNode(const Narrowing& n) {
    Node node;
    node.pair = n.pair;
    // A pair with at most 32 options fits in the bits of options; a larger pair gets its own flags
    // in wide_, and options then holds their index.
    node.wide = n.allowed.size() > 32;
    if (node.wide) {
        node.options = static_cast<std::uint32_t>(wide_.size());
        wide_.push_back(n.allowed);
    } else {
        node.options = 0;
        for (std::size_t o = 0; o < n.allowed.size(); ++o)
            if (n.allowed[o])
                node.options |= 1u << o;
    }
    // A reused slot is overwritten whole, so its old links and any terminal mark are gone.
    if (!free_.empty()) {
        const int reused = free_.back();
        free_.pop_back();
        nodes_[reused] = node;
        return reused;
    }
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size()) - 1;
}

bool FailureTrie::sameEdge(int node, const Narrowing& n) const {
    if (nodes_[node].pair != n.pair)
        return false;
    // Only the options that n.allowed lists are compared.
    for (std::size_t o = 0; o < n.allowed.size(); ++o)
        if (allows(node, static_cast<int>(o)) != n.allowed[o])
            return false;
    return true;
}

void FailureTrie::release(int node) {
    std::vector<int> pending{node};
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        for (int c = firstChild(n); c >= 0; c = nodes_[c].next)
            pending.push_back(c);
        // Clearing firstChild also drops a terminal mark, so the slot comes back as a plain node.
        nodes_[n].firstChild = -1;
        free_.push_back(n);
    }
}

void FailureTrie::makeTerminal(int node) {
    for (int c = firstChild(node); c >= 0;) {
        // The sibling link is read before release puts c on free_.
        const int after = nodes_[c].next;
        release(c);
        c = after;
    }
    nodes_[node].firstChild = terminalMark;
}

bool FailureTrie::coveredBelow(int node) const {
    std::vector<bool> union_;
    int pairNow = -1;
    // Children ascend by pair, so each pair's children form one run, and c < 0 closes the last
    // run. Example: a pair of 3 options whose terminal children allow {0,1} and {2} has a full
    // union, so the node is covered.
    for (int c = firstChild(node);; c = nodes_[c].next) {
        if (c < 0 || nodes_[c].pair != pairNow) {
            // The children at pairNow are all seen.
            if (pairNow >= 0 && std::all_of(union_.begin(), union_.end(), [](bool b) { return b; }))
                return true;
            if (c < 0)
                return false;
            pairNow = nodes_[c].pair;
            union_.assign(optionCount_[pairNow], false);
        }
        // A non-terminal child fails only on choices narrowed further below, so it adds nothing to
        // the union.
        if (!terminal(c))
            continue;
        for (std::size_t o = 0; o < union_.size(); ++o)
            if (allows(c, static_cast<int>(o)))
                union_[o] = true;
    }
}

void FailureTrie::add(const std::vector<Narrowing>& narrowed) {
    assert(!narrowed.empty());
    std::vector<int> way{root};
    int node = root;
    for (const Narrowing& n : narrowed) {
        if (terminal(node))
            return; // a failure on the way holds already
        if (optionCount_.size() <= static_cast<std::size_t>(n.pair))
            optionCount_.resize(n.pair + 1, 0);
        // The last count given for a pair is kept; coveredBelow sizes its union by it.
        optionCount_[n.pair] = static_cast<int>(n.allowed.size());
        // Children stay in ascending pairs: the new edge goes after those of lower or
        // equal pair.
        int before = -1;
        int found = -1;
        for (int c = firstChild(node); c >= 0 && nodes_[c].pair <= n.pair; c = nodes_[c].next) {
            if (sameEdge(c, n)) {
                found = c;
                break;
            }
            before = c;
        }
        if (found < 0) {
            found = newNode(n);
            // The link is bound only after newNode, which may grow nodes_ and move the nodes that
            // a reference points into.
            int& link = before < 0 ? nodes_[node].firstChild : nodes_[before].next;
            nodes_[found].next = link;
            link = found;
        }
        node = found;
        way.push_back(node);
    }
    if (terminal(node))
        return;
    makeTerminal(node);
    // i starts at the parent of the failure's last node and climbs to the root. Example: for way
    // {root, a, b}, a is checked and then root. The climb stops at the first ancestor that is not
    // covered, since nothing above it gained a terminal child.
    for (std::size_t i = way.size() - 1; i-- > 0;) {
        if (!coveredBelow(way[i]))
            break;
        makeTerminal(way[i]);
    }
}

FailureTrie& LearnedFailures::stretch(const std::vector<int>& locations) {
    assert(locations.size() >= 2);
    int node = 0;
    for (int location : locations) {
        int next = child(node, location);
        if (next < 0) {
            // The new node's index is its position before emplace_back.
            next = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
            // children is bound after emplace_back, which may move every node of nodes_.
            std::vector<std::pair<int, int>>& children = nodes_[node].children;
            children.insert(std::lower_bound(children.begin(), children.end(),
                                             std::make_pair(location, -1)),
                            {location, next});
        }
        node = next;
    }
    // A stretch's FailureTrie is made on first request; holding it by unique_ptr keeps the
    // returned reference valid while stretches_ grows.
    if (nodes_[node].stretch < 0) {
        nodes_[node].stretch = static_cast<int>(stretches_.size());
        stretches_.push_back(std::make_unique<FailureTrie>());
    }
    return *stretches_[nodes_[node].stretch];
}

int LearnedFailures::child(int node, int location) const {
    const std::vector<std::pair<int, int>>& children = nodes_[node].children;
    // (location, -1) sorts before any (location, node), since node indices are at least 0, so
    // lower_bound lands on the location's entry when there is one.
    const auto at = std::lower_bound(children.begin(), children.end(),
                                     std::make_pair(location, -1));
    return at != children.end() && at->first == location ? at->second : -1;
}
