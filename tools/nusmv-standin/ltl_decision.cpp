#include "ltl_decision.h"

#include "stretch_matcher.h"

#include <vector>

namespace {

// The product graph, built only as far as it can be reached without a stretch ending.
class ProductSearch {
public:
    explicit ProductSearch(const SmvModel& model)
        : model_(model), matcher_(model.stretches), node_of_start_(model.locations.size(), none),
          node_of_state_(matcher_.size(), none) {}

    bool some_run_avoids_stretches_and_visits_target() {
        const std::size_t first = enter(model_.initial, StretchMatcher::start);
        if (first == none)
            return false;
        // Explore breadth first; nodes_ grows while it is walked.
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            const std::size_t from = nodes_[n].location;
            const std::size_t state = nodes_[n].state;
            for (std::size_t location : model_.successors[from]) {
                const std::size_t successor = enter(location, state);
                if (successor == none)
                    continue;
                nodes_[n].out_degree++;
                nodes_[successor].predecessors.push_back(n);
            }
        }
        prune_finite_ends();
        for (const Node& node : nodes_) {
            if (node.infinite && node.location == model_.target)
                return true;
        }
        return false;
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    struct Node {
        std::size_t location;
        std::size_t state;
        std::size_t out_degree = 0;
        std::vector<std::size_t> predecessors; // one entry per edge
        bool infinite = true;
    };

    // The node reached by stepping to `location` from matcher state `state`, made when
    // new; none when a stretch ends there.
    std::size_t enter(std::size_t location, std::size_t state) {
        const std::size_t next = matcher_.next(state, location);
        if (matcher_.matched(next))
            return none;
        std::vector<std::size_t>& index =
            next == StretchMatcher::start ? node_of_start_ : node_of_state_;
        const std::size_t key = next == StretchMatcher::start ? location : next;
        if (index[key] == none) {
            index[key] = nodes_.size();
            nodes_.push_back(Node{location, next, 0, {}, true});
        }
        return index[key];
    }

    // Removes, again and again, nodes without a successor left: what stays is exactly the
    // set of nodes from which an infinite run leaves.
    void prune_finite_ends() {
        std::vector<std::size_t> dead;
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            if (nodes_[n].out_degree == 0)
                dead.push_back(n);
        }
        while (!dead.empty()) {
            const std::size_t n = dead.back();
            dead.pop_back();
            nodes_[n].infinite = false;
            for (std::size_t p : nodes_[n].predecessors) {
                if (--nodes_[p].out_degree == 0)
                    dead.push_back(p);
            }
        }
    }

    const SmvModel& model_;
    StretchMatcher matcher_;
    std::vector<std::size_t> node_of_start_; // by location, for the matcher's start state
    std::vector<std::size_t> node_of_state_; // by matcher state, for every other state
    std::vector<Node> nodes_;
};

} // namespace

bool property_holds(const SmvModel& model) {
    return !ProductSearch(model).some_run_avoids_stretches_and_visits_target();
}
