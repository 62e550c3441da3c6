#include "TransitionChoices.h"

#include <algorithm>
#include <cassert>
#include <climits>

TransitionChoices::TransitionChoices(Automaton& automaton, const int* path, int length,
                                     LearnedFailures* learned)
    : options_((length + 1) / 2), levelOf_((length + 1) / 2, -1),
      own_(learned == nullptr ? std::make_unique<LearnedFailures>() : nullptr),
      learned_(learned == nullptr ? *own_ : *learned) {
    for (int p = 0; 2 * p < length; ++p)
        locations_.push_back(path[2 * p]);
    for (int k = 1; 2 * k < length; ++k) {
        const State* from = automaton.searchState(path[2 * k - 2]);
        const int to = path[2 * k];
        if (from != nullptr)
            for (const Transition* t : from->nextTrans)
                if (t->toState != nullptr && t->toState->ID == to)
                    options_[k].push_back(t->ID);
        // Keep what the search wrote when the location gives no transition to it, so
        // that the path check sees and reports the path as it is.
        if (options_[k].empty())
            options_[k].push_back(path[2 * k - 1]);
        if (options_[k].size() > 1) {
            levelOf_[k] = static_cast<int>(open_.size());
            open_.push_back(k);
        }
    }
    choice_.assign(open_.size(), 0);
    startingAt_.resize(open_.size());
    if (open_.empty())
        return;

    // What earlier paths learned about the stretches this one holds.
    learned_.forEachIn(locations_, [&](int base, int count, const FailureTrie& trie) {
        placed_.insert(&trie);
        place(trie, base, count);
    });
    if (instances_.empty())
        return;
    hasChoice_ = walk();
    if (!hasChoice_)
        chooseBlock();
}

void TransitionChoices::apply(int* path) const {
    for (std::size_t k = 1; k < options_.size(); ++k)
        path[2 * k - 1] = options_[k][levelOf_[k] < 0 ? 0 : choice_[levelOf_[k]]];
}

void TransitionChoices::applyFirst(int* path) const {
    for (std::size_t k = 1; k < options_.size(); ++k)
        path[2 * k - 1] = options_[k].front();
}

std::vector<int> TransitionChoices::openPairsIn(int first, int last) const {
    std::vector<int> pairs;
    for (int k : open_)
        if (k > first && k <= last)
            pairs.push_back(k);
    return pairs;
}

void TransitionChoices::place(const FailureTrie& trie, int base, int count) {
    // An instance becomes active at the first open pair after its first location.
    const int level =
        static_cast<int>(std::upper_bound(open_.begin(), open_.end(), base) - open_.begin());
    if (level >= static_cast<int>(open_.size()))
        return; // nothing to narrow: every kept failure narrows an open pair of its stretch
    startingAt_[level].push_back(static_cast<int>(instances_.size()));
    instances_.push_back({&trie, base, base + count - 1});
}

void TransitionChoices::placeEverywhere(const FailureTrie& trie,
                                        const std::vector<int>& stretch) {
    if (!placed_.insert(&trie).second)
        return; // placed with the path, or at an earlier failure
    const std::size_t count = stretch.size();
    for (std::size_t base = 0; base + count <= locations_.size(); ++base)
        if (std::equal(stretch.begin(), stretch.end(), locations_.begin() + base))
            place(trie, static_cast<int>(base), static_cast<int>(count));
}

bool TransitionChoices::step(const std::vector<Item>& in, int level, int option,
                             std::vector<Item>& out, int a, int b) const {
    out.clear();
    const int k = open_[level];
    // Follows the edges of `item` at pair k; true when one of them ends a failure.
    const auto visit = [&](const Item& item) {
        const Instance& instance = instances_[item.instance];
        const FailureTrie& trie = *instance.trie;
        if (trie.terminal(item.node))
            return true; // every choice fails on the stretch
        const int pair = k - instance.base;
        bool waits = false;
        for (int c = trie.firstChild(item.node); c >= 0; c = trie.next(c)) {
            if (trie.pair(c) < pair)
                continue;
            if (trie.pair(c) > pair) {
                waits = true;
                break;
            }
            if (trie.allows(c, option)) {
                if (trie.terminal(c))
                    return true;
                out.push_back({item.instance, c});
            }
        }
        if (waits)
            out.push_back(item);
        return false;
    };
    for (const Item& item : in)
        if (visit(item))
            return true;
    for (int i : startingAt_[level])
        if (instances_[i].base >= a && instances_[i].last <= b && visit({i, FailureTrie::root}))
            return true;
    return false;
}

TransitionChoices::Outcome TransitionChoices::search(std::vector<int>& choice, int lo, int hi,
                                                     int a, int b, long& budget) const {
    // Depth first over the open pairs, the options in order; `reached[i]` holds the trie
    // nodes that the options chosen before open pair lo + i have reached.
    const int levels = hi - lo;
    std::vector<std::vector<Item>> reached(levels + 1);
    std::vector<int> current(choice);
    std::vector<int> nextOption(levels, 0);
    std::vector<char> atLeast(levels + 1, 0); // whether the options so far equal `choice`'s
    atLeast[0] = 1;
    if (levels > 0)
        nextOption[0] = choice[lo];
    int i = 0;
    for (;;) {
        if (i == levels) {
            choice = current;
            return Outcome::Found;
        }
        const int level = lo + i;
        const int count = static_cast<int>(options_[open_[level]].size());
        bool deeper = false;
        for (int option = nextOption[i]; option < count; ++option) {
            if (--budget < 0)
                return Outcome::OutOfBudget;
            if (step(reached[i], level, option, reached[i + 1], a, b))
                continue;
            current[level] = option;
            nextOption[i] = option + 1;
            atLeast[i + 1] = atLeast[i] && option == choice[level];
            if (i + 1 < levels)
                nextOption[i + 1] = atLeast[i + 1] ? choice[level + 1] : 0;
            ++i;
            deeper = true;
            break;
        }
        if (deeper)
            continue;
        if (i == 0)
            return Outcome::None;
        --i;
    }
}

bool TransitionChoices::walk() {
    long budget = LONG_MAX;
    const Outcome outcome = search(choice_, 0, static_cast<int>(open_.size()), 0,
                                   static_cast<int>(locations_.size()) - 1, budget);
    walkSteps_ += LONG_MAX - budget;
    return outcome == Outcome::Found;
}

bool TransitionChoices::failedOn(int first, int last, const std::vector<Narrowing>& narrowed) {
    ++checks_;
    // Per narrowed open pair (by its index in open_), the options allowed there.
    std::vector<std::pair<int, std::vector<bool>>> pairs;
    for (const Narrowing& n : narrowed) {
        const int level = n.pair >= 1 && n.pair < static_cast<int>(levelOf_.size())
                              ? levelOf_[n.pair]
                              : -1;
        if (level < 0)
            continue; // a pair with one option allows it
        const std::size_t count = options_[n.pair].size();
        std::vector<bool> allowed(count, false);
        for (int o : n.options)
            if (o >= 0 && static_cast<std::size_t>(o) < count)
                allowed[o] = true;
        const int current = choice_[level];
        assert(allowed[current] && "the current choice gives the rows of its own failure");
        if (!allowed[current]) {
            allowed.assign(count, false);
            allowed[current] = true;
        }
        // A narrowing of the same pair twice allows what both allow.
        const auto same = std::find_if(pairs.begin(), pairs.end(),
                                       [&](const auto& p) { return p.first == level; });
        if (same != pairs.end()) {
            for (std::size_t o = 0; o < count; ++o)
                same->second[o] = same->second[o] && allowed[o];
            continue;
        }
        pairs.emplace_back(level, std::move(allowed));
        // The stretch holds every pair it speaks of.
        first = std::min(first, n.pair - 1);
        last = std::max(last, n.pair);
    }
    // Pairs that allow every option say nothing.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [](const auto& p) {
                                   return std::all_of(p.second.begin(), p.second.end(),
                                                      [](bool a) { return a; });
                               }),
                pairs.end());
    if (pairs.empty()) {
        // Infeasible whatever is taken.
        blockFirst_ = first;
        blockLast_ = last;
        return false;
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<FailureTrie::Narrowing> relative;
    for (auto& p : pairs)
        relative.push_back({open_[p.first] - first, std::move(p.second)});
    const std::vector<int> stretch(locations_.begin() + first, locations_.begin() + last + 1);
    FailureTrie& trie = learned_.stretch(stretch);
    trie.add(relative);
    placeEverywhere(trie, stretch);

    const std::vector<int> failed = choice_;
    if (walk()) {
        assert(choice_ != failed && "a failure rules out the choice it was found on");
        return true;
    }
    chooseBlock();
    return false;
}

bool TransitionChoices::covered(int a, int b, long& budget) const {
    const int lo = static_cast<int>(std::upper_bound(open_.begin(), open_.end(), a) - open_.begin());
    const int hi = static_cast<int>(std::upper_bound(open_.begin(), open_.end(), b) - open_.begin());
    if (lo == hi)
        return false; // every kept failure narrows a pair inside its stretch
    std::vector<int> choice(open_.size(), 0);
    return search(choice, lo, hi, a, b, budget) == Outcome::None;
}

void TransitionChoices::chooseBlock() {
    std::vector<int> firsts, lasts;
    for (const Instance& instance : instances_) {
        firsts.push_back(instance.base);
        lasts.push_back(instance.last);
    }
    std::sort(firsts.begin(), firsts.end());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    std::sort(lasts.begin(), lasts.end());
    lasts.erase(std::unique(lasts.begin(), lasts.end()), lasts.end());

    // The cover holds every failure and so rules out every choice.
    blockFirst_ = firsts.front();
    blockLast_ = lasts.back();
    // The search may spend a few times what the walk through the choices spent, and a
    // share of every linear program solved: far less than those programs cost.
    long budget = 4 * walkSteps_ + 64L * (checks_ + 1) * (static_cast<long>(open_.size()) + 1) +
                  4096;
    // A window that is covered stays covered when it grows, so the least covered end
    // does not fall as the start rises.
    std::size_t j = 0;
    for (int a : firsts) {
        while (j < lasts.size() && (lasts[j] < a || !covered(a, lasts[j], budget)))
            ++j;
        if (j == lasts.size())
            break;
        if (lasts[j] - a < blockLast_ - blockFirst_) {
            blockFirst_ = a;
            blockLast_ = lasts[j];
        }
    }
}
