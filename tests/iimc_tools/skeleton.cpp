/*
 * Draws small random location graphs, writes each one out as two SMV model texts that carry the
 * same LTL property, and decides that property by explicit search. random_skeleton fills the
 * names, initial, target, successors and stretches from one generator. onehot_smv and
 * enumerated_smv both take their LTLSPEC line from ltl_property. property_holds and
 * random_skeleton step through moves. The rule that the target and every location without
 * transitions stay where they are lives in moves and again in the stay rules of both model texts,
 * so a change to it must reach all three.
 */
#include "skeleton.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

// A location with no transitions, or the target even when it has transitions, yields only itself,
// so the result is never empty; random_skeleton and property_holds index into it and walk it
// without checking.
std::vector<int> Skeleton::moves(int s) const {
    if (s == target || successors[s].empty())
        return {s};
    return successors[s];
}

// Every choice is drawn from `rng` in a fixed order, so one seed always gives one skeleton; adding
// or reordering draws changes what every seed gives. pick(k) is uniform over 0..k-1 and needs k of
// at least 1.
Skeleton random_skeleton(std::mt19937& rng) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Skeleton s;
    // There are 1 to 5 locations; even indices get one letter (a, c, e) and odd ones loc_1 or
    // loc_3, so names never clash.
    int n = 1 + pick(5);
    for (int i = 0; i < n; ++i)
        s.names.push_back(i % 2 ? "loc_" + std::to_string(i) : std::string(1, 'a' + i));
    s.initial = pick(n);
    s.target = pick(n);
    s.successors.resize(n);
    // There are n to 2n transitions with random ends, so duplicates, self-loops and locations
    // without any transition all occur.
    int transitions = n + pick(n + 1);
    for (int k = 0; k < transitions; ++k)
        s.successors[pick(n)].push_back(pick(n));

    // Zero to two stretches, each of one to three locations.
    int count = pick(3);
    for (int k = 0; k < count; ++k) {
        int length = 1 + pick(3);
        std::vector<int> stretch;
        // Two draws in three take the walk; the rest are arbitrary locations that need not follow
        // each other.
        if (pick(3) != 0) {
            // A walk along the runs' moves, so the stretch can really occur.
            int at = pick(n);
            for (int i = 0; i < length; ++i) {
                stretch.push_back(at);
                std::vector<int> m = s.moves(at);
                // moves is never empty, so the index is in range; a walk that reaches the target
                // or a dead end repeats that location.
                at = m[pick(static_cast<int>(m.size()))];
            }
        } else {
            for (int i = 0; i < length; ++i)
                stretch.push_back(pick(n));
        }
        s.stretches.push_back(stretch);
    }
    return s;
}

namespace {

// Writes stretch (x0, x1, x2) as (G !(x0&X x1&X X x2)), element k behind k X operators, and ends
// with the F of the target; stretch (a, b) with target t gives LTLSPEC !((G !(a&X b))&(F t)).
std::string ltl_property(const Skeleton& s) {
    std::string text = "LTLSPEC !(";
    for (const std::vector<int>& stretch : s.stretches) {
        text += "(G !(";
        for (std::size_t k = 0; k < stretch.size(); ++k) {
            if (k > 0)
                text += "&";
            for (std::size_t x = 0; x < k; ++x)
                text += "X ";
            text += s.names[stretch[k]];
        }
        text += "))&";
    }
    return text + "(F " + s.names[s.target] + "))\n";
}

} // namespace

std::string onehot_smv(const Skeleton& s) {
    const std::size_t n = s.names.size();
    std::string text = "MODULE main\nVAR\n";
    for (const std::string& name : s.names)
        text += name + "  : boolean;\n";
    text += ltl_property(s) + "INVAR ";
    // The INVAR allows exactly one location true; for a, b, t it reads
    // (a&!b&!t)|(!a&b&!t)|(!a&!b&t).
    for (std::size_t i = 0; i < n; ++i) {
        text += i ? "|(" : "(";
        for (std::size_t j = 0; j < n; ++j)
            text += (j ? "&" : "") + std::string(i == j ? "" : "!") + s.names[j];
        text += ")";
    }
    text += "\nASSIGN\n";
    for (std::size_t i = 0; i < n; ++i)
        text += "init(" + s.names[i] +
                ") := " + (static_cast<int>(i) == s.initial ? "TRUE" : "FALSE") + ";\n";
    for (std::size_t i = 0; i < n; ++i) {
        text += "TRANS " + s.names[i] + " -> ";
        // A staying location gets next of itself with no parentheses and no semicolon; other
        // locations join their successors with |, duplicates kept, as in (next(b)|next(b));.
        if (static_cast<int>(i) == s.target || s.successors[i].empty()) {
            text += "next(" + s.names[i] + ")\n";
            continue;
        }
        text += "(";
        for (std::size_t k = 0; k < s.successors[i].size(); ++k)
            text += (k ? "|next(" : "next(") + s.names[s.successors[i][k]] + ")";
        text += ");\n";
    }
    return text;
}

// Keeps the booleans and the property but drives them from one enumerated variable whose values
// are the names prefixed with s_; the INVAR ties each value to its one-hot pattern, e.g.
// ((state=s_a)->a&!t)&((state=s_t)->!a&t) for a and t.
std::string enumerated_smv(const Skeleton& s) {
    const std::size_t n = s.names.size();
    std::string text = "MODULE main\nVAR\n";
    for (const std::string& name : s.names)
        text += name + "  : boolean;\n";
    text += "state :{";
    for (std::size_t i = 0; i < n; ++i)
        text += (i ? ",s_" : "s_") + s.names[i];
    text += "};\n" + ltl_property(s) + "INVAR ";
    for (std::size_t i = 0; i < n; ++i) {
        text += (i ? "&((state=s_" : "((state=s_") + s.names[i] + ")->";
        for (std::size_t j = 0; j < n; ++j)
            text += (j ? "&" : "") + std::string(i == j ? "" : "!") + s.names[j];
        text += ")";
    }
    text += "\nASSIGN\ninit(state) := s_" + s.names[s.initial] + ";\nnext(state) :=\ncase\n";
    for (std::size_t i = 0; i < n; ++i) {
        text += "state = s_" + s.names[i] + ": ";
        if (static_cast<int>(i) == s.target || s.successors[i].empty()) {
            text += "s_" + s.names[i] + ";\n";
            continue;
        }
        text += "{";
        for (std::size_t k = 0; k < s.successors[i].size(); ++k)
            text += (k ? ",s_" : "s_") + s.names[s.successors[i][k]];
        text += "};\n";
    }
    // The closing TRUE branch keeps state unchanged; this text, unlike onehot_smv's, ends without
    // a line feed.
    return text + "TRUE : state;\nesac;";
}

bool property_holds(const Skeleton& s) {
    // Depth is at least 1, so the window always keeps the current location that moves is asked
    // about.
    std::size_t depth = 1;
    for (const std::vector<int>& stretch : s.stretches)
        depth = std::max(depth, stretch.size());
    // A node: the last `depth` locations of the run (fewer at its start), and whether the
    // target has been seen. Nodes whose window ends a stretch are never entered.
    using Node = std::pair<std::vector<int>, bool>;
    // Matches a stretch against the end of the window; a stretch longer than the window, as early
    // in a run, cannot match yet.
    auto shows_stretch = [&](const std::vector<int>& window) {
        for (const std::vector<int>& stretch : s.stretches)
            if (stretch.size() <= window.size() &&
                std::equal(stretch.rbegin(), stretch.rend(), window.rbegin()))
                return true;
        return false;
    };
    auto successors = [&](const Node& node) {
        std::vector<Node> result;
        for (int next : s.moves(node.first.back())) {
            std::vector<int> window = node.first;
            window.push_back(next);
            // The oldest location drops out once the window is too long: with depth 2, window (a,
            // b) followed by t becomes (b, t).
            if (window.size() > depth)
                window.erase(window.begin());
            // A step that completes a stretch is left out, which ends every run through it; the
            // flag, once set, stays set.
            if (!shows_stretch(window))
                result.push_back({window, node.second || next == s.target});
        }
        return result;
    };

    Node start{{s.initial}, s.initial == s.target};
    // A stretch that matches the first location alone leaves no run at all, so the property holds.
    if (shows_stretch(start.first))
        return true;
    std::set<Node> reached{start};
    std::vector<Node> todo{start};
    while (!todo.empty()) {
        Node node = todo.back();
        todo.pop_back();
        for (const Node& next : successors(node))
            if (reached.insert(next).second)
                todo.push_back(next);
    }
    // A good run exists when a node that has seen the target lies on a cycle.
    for (const Node& node : reached) {
        // The flag never clears, so an infinite run past the target ends circling flagged nodes.
        // Worked example a->b, b->t, b->a with stretch (a, b): the only step from ({a}, false)
        // makes window (a, b), so nothing is flagged and the result is true.
        if (!node.second)
            continue;
        std::set<Node> seen;
        std::vector<Node> stack = successors(node);
        while (!stack.empty()) {
            Node next = stack.back();
            stack.pop_back();
            // Coming back to `node` closes a cycle through a flagged node: an infinite run that
            // saw the target and no stretch exists, so the property fails.
            if (next == node)
                return false;
            if (seen.insert(next).second)
                for (const Node& after : successors(next))
                    stack.push_back(after);
        }
    }
    // No flagged node lies on a cycle, so every run either ends at a stretch or never meets the
    // target.
    return true;
}

// Gives, for instance, "initial a, target t, transitions: a->b b->t, stretches: (a,b)".
std::string describe(const Skeleton& s) {
    std::ostringstream out;
    out << "initial " << s.names[s.initial] << ", target " << s.names[s.target] << ", transitions:";
    for (std::size_t i = 0; i < s.successors.size(); ++i)
        for (int t : s.successors[i])
            out << " " << s.names[i] << "->" << s.names[t];
    out << ", stretches:";
    for (const std::vector<int>& stretch : s.stretches) {
        out << " (";
        for (std::size_t k = 0; k < stretch.size(); ++k)
            out << (k ? "," : "") << s.names[stretch[k]];
        out << ")";
    }
    return out.str();
}
