#include "ltl_decision.h"
#include "stretch_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using Indexes = std::vector<std::size_t>;

// A model over the locations 0..n-1 (named l0, l1, ...).
SmvModel model(std::size_t n, std::size_t initial, std::vector<Indexes> successors,
               std::vector<Indexes> stretches, std::size_t target) {
    // successors[i] lists the locations one step from i, and each stretch is a sequence of indexes
    // that no run may show as consecutive locations.
    SmvModel m;
    for (std::size_t i = 0; i < n; ++i)
        m.locations.push_back("l" + std::to_string(i));
    m.initial = initial;
    m.successors = std::move(successors);
    m.stretches = std::move(stretches);
    m.target = target;
    return m;
}

struct DecisionCase {
    const char* what;
    SmvModel model;
    bool holds;
};

TEST(LtlDecision, Table) {
    // 0 = i, 1 = a, 2 = b, 3 = t: two routes i-a-t and i-b-t; t absorbing.
    const std::vector<Indexes> two_routes = {{1, 2}, {3}, {3}, {3}};
    // 0 = i, 1 = a, 2 = b, 3 = c, 4 = t: i a (b a)* c t.
    const std::vector<Indexes> loop = {{1}, {2, 3}, {1}, {4}, {4}};
    // For example, "stretches cut every route": {1, 3} forbids a followed by t and {0, 2} forbids
    // i followed by b, so both i-a-t and i-b-t are cut and the property holds.
    const DecisionCase cases[] = {
        {"no stretch, target reachable", model(4, 0, two_routes, {}, 3), false},
        {"a route avoids every stretch", model(4, 0, two_routes, {{1, 3}}, 3), false},
        {"stretches cut every route", model(4, 0, two_routes, {{1, 3}, {0, 2}}, 3), true},
        {"one location cut", model(4, 0, two_routes, {{1}, {2}}, 3), true},
        {"target not reachable at all", model(4, 0, {{1}, {0}, {3}, {3}}, {}, 3), true},
        {"initial location forbidden", model(4, 0, two_routes, {{0}}, 3), true},
        {"target is the initial location", model(2, 0, {{0}, {1}}, {{1}}, 0), false},
        {"target is the initial location, forbidden", model(2, 0, {{0}, {1}}, {{0}}, 0), true},
        {"staying in the target shows a stretch", model(2, 0, {{1}, {1}}, {{1, 1}}, 1), true},
        {"stretch longer than any route", model(4, 0, two_routes, {{0, 1, 3, 3, 0}}, 3), false},
        {"no infinite run after the target", model(3, 0, {{1}, {2}, {2}}, {{1, 2}}, 1), true},
        {"one infinite run after the target", model(4, 0, {{1}, {2, 3}, {2}, {3}}, {{1, 2}}, 1),
         false},
        {"repeated successor to a dead branch", model(3, 0, {{1}, {2, 2}, {2}}, {{2}}, 1), true},
        {"a stretch found only through an output link",
         model(4, 0, {{1}, {2}, {3}, {3}}, {{0, 1, 2, 0}, {1, 2}}, 3), true},
        {"failure links: i a c and a b a c cut every route",
         model(5, 0, loop, {{0, 1, 3}, {1, 2, 1, 3}}, 4), true},
        {"failure links: a b a c alone leaves i a c", model(5, 0, loop, {{1, 2, 1, 3}}, 4), false},
        {"failure links: a route through the loop stays open",
         model(5, 0, loop, {{0, 1, 3}, {1, 2, 1, 2, 1, 3}}, 4), false},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(property_holds(c.model), c.holds);
    }
}

TEST(StretchMatcher, OverlappingStretchesThroughFailureLinks) {
    // Stretches "1 2 1 3" and "2 1 2"; read 1 2 1 2 1 3.
    StretchMatcher m({{1, 2, 1, 3}, {2, 1, 2}});
    // After the fourth location the run 1 2 1 2 ends with the stretch 2 1 2; the matcher must then
    // fall back to 1 2 1, a prefix of the other stretch, so that the 3 completes 1 2 1 3.
    std::size_t s = StretchMatcher::start;
    std::vector<bool> seen;
    for (std::size_t location : {1, 2, 1, 2, 1, 3, 1}) {
        s = m.next(s, location);
        seen.push_back(m.matched(s));
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, false, true, false}));
    // One start state plus at most one state per location of each stretch, 1 + 4 + 3.
    EXPECT_LE(m.size(), 1u + 4u + 3u);
}

// An independent decision by windows: a node is the last locations of a run (as many as
// the longest stretch less one, at least one), and a step is allowed when no stretch is a
// suffix of the window with the new location. The property is false when a node at
// the target, reachable from the initial location, leads to a cycle.
bool holds_by_windows(const SmvModel& m) {
    // keep is the longest stretch length less one, at least 1. With the stretch {1, 2, 1, 3} keep
    // is 3, so a window plus the next location is 4 long, enough to see that stretch whole.
    std::size_t keep = 1;
    for (const Indexes& s : m.stretches)
        keep = std::max(keep, s.size() - 1);
    // Only stretches ending at the newest location are compared, from the back; a stretch ending
    // earlier was already refused when its last location was added.
    const auto ends_with_stretch = [&](const Indexes& run) {
        for (const Indexes& s : m.stretches) {
            if (s.size() <= run.size() && std::equal(s.rbegin(), s.rend(), run.rbegin()))
                return true;
        }
        return false;
    };
    // The run {0, 1, 2, 1} with keep 3 becomes {1, 2, 1}.
    const auto window = [&](Indexes run) {
        if (run.size() > keep)
            run.erase(run.begin(), run.end() - static_cast<std::ptrdiff_t>(keep));
        return run;
    };

    const Indexes first{m.initial};
    // A one-location stretch at the initial location leaves no run at all, so the property holds.
    if (ends_with_stretch(first))
        return true;
    std::map<Indexes, std::vector<Indexes>> graph{{first, {}}};
    std::vector<Indexes> todo{first};
    while (!todo.empty()) {
        const Indexes w = todo.back();
        todo.pop_back();
        // w.back() is the current location. A repeated successor adds a duplicate edge, which
        // changes no reachability.
        for (std::size_t next : m.successors[w.back()]) {
            Indexes run = w;
            run.push_back(next);
            if (ends_with_stretch(run))
                continue;
            const Indexes to = window(run);
            graph[w].push_back(to);
            if (graph.emplace(to, std::vector<Indexes>()).second)
                todo.push_back(to);
        }
    }

    // The nodes reached by one or more steps from `from`.
    const auto after = [&](const Indexes& from) {
        std::set<Indexes> seen;
        std::vector<Indexes> stack = graph.at(from);
        while (!stack.empty()) {
            const Indexes w = stack.back();
            stack.pop_back();
            if (seen.insert(w).second)
                stack.insert(stack.end(), graph.at(w).begin(), graph.at(w).end());
        }
        return seen;
    };
    for (const auto& node : graph) {
        // Every node in graph was reached from the initial window, so a target node here is a
        // reachable visit to the target; a node after it that reaches itself gives an infinite run
        // through the target.
        if (node.first.back() != m.target)
            continue;
        for (const Indexes& x : after(node.first)) {
            if (after(x).count(x) != 0)
                return false;
        }
    }
    return true;
}

TEST(LtlDecision, AgreesWithWindowsOnSmallGraphs) {
    // The fixed seed makes the rounds repeatable, so a failing round number can be replayed.
    std::mt19937 random(20240611);
    int holding = 0;
    const int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        // n is 1 to 5; each location gets 1 to 3 successors, repeats allowed, so no run gets stuck
        // for want of one. Stretches number 0 to 3, each 1 to 4 long.
        const std::size_t n = 1 + random() % 5;
        const auto any = [&] { return static_cast<std::size_t>(random() % n); };
        SmvModel m = model(n, any(), std::vector<Indexes>(n), {}, any());
        for (Indexes& next : m.successors) {
            const std::size_t count = 1 + random() % 3;
            for (std::size_t k = 0; k < count; ++k)
                next.push_back(any());
        }
        const std::size_t stretches = random() % 4;
        for (std::size_t k = 0; k < stretches; ++k) {
            Indexes stretch(1 + random() % 4);
            for (std::size_t& location : stretch)
                location = any();
            m.stretches.push_back(stretch);
        }
        const bool expected = holds_by_windows(m);
        holding += expected;
        // ASSERT stops at the first disagreement and names its round.
        ASSERT_EQ(property_holds(m), expected) << "round " << round;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(holding, rounds / 10);
    EXPECT_LT(holding, rounds - rounds / 10);
}

} // namespace
