#include "stretch_matcher.h"

#include <queue>

StretchMatcher::StretchMatcher(const std::vector<std::vector<std::size_t>>& stretches) {
    nodes_.emplace_back();
    for (const std::vector<std::size_t>& stretch : stretches) {
        std::size_t node = start;
        for (std::size_t location : stretch) {
            const auto child = nodes_[node].children.find(location);
            if (child != nodes_[node].children.end()) {
                node = child->second;
                continue;
            }
            nodes_[node].children.emplace(location, nodes_.size());
            node = nodes_.size();
            nodes_.emplace_back();
        }
        // An empty stretch ends everywhere, at the start too: no run avoids it.
        nodes_[node].matched = true;
    }

    // Breadth first, so that a node's failure target is finished before the node.
    std::queue<std::size_t> queue;
    for (const auto& child : nodes_[start].children)
        queue.push(child.second);
    while (!queue.empty()) {
        const std::size_t node = queue.front();
        queue.pop();
        for (const auto& [location, child] : nodes_[node].children) {
            // Every state on this walk is shallower than `child`, so its links are final.
            nodes_[child].failure = next(nodes_[node].failure, location);
            nodes_[child].matched = nodes_[child].matched || nodes_[nodes_[child].failure].matched;
            queue.push(child);
        }
    }
}

std::size_t StretchMatcher::next(std::size_t state, std::size_t location) {
    const auto key = [location](std::size_t s) { return std::make_pair(s, location); };
    // Walk the failure links to the first state that has the child (or to the start),
    // then remember the answer for every state passed on the way.
    std::vector<std::size_t> passed;
    std::size_t s = state;
    std::size_t answer;
    for (;;) {
        const auto child = nodes_[s].children.find(location);
        if (child != nodes_[s].children.end()) {
            answer = child->second;
            break;
        }
        const auto known = known_.find(key(s));
        if (known != known_.end()) {
            answer = known->second;
            break;
        }
        passed.push_back(s);
        if (s == start) {
            answer = start;
            break;
        }
        s = nodes_[s].failure;
    }
    for (std::size_t p : passed)
        known_.emplace(key(p), answer);
    return answer;
}
