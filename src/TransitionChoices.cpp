#include "TransitionChoices.h"

#include <algorithm>
#include <cassert>
#include <climits>

TransitionChoices::TransitionChoices(Automaton& automaton, const int* path, int length)
    : options_((length + 1) / 2), levelOf_((length + 1) / 2, -1), index_(*this) {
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

TransitionChoices::Index::Index(const TransitionChoices& choices) : choices_(choices) {}

void TransitionChoices::Index::add(int failure) {
    const Failure& f = choices_.failures_[failure];
    const int level = f.levels.back();
    if (buckets_.size() <= static_cast<std::size_t>(level))
        buckets_.resize(level + 1);
    std::vector<std::vector<int>>& byOption = buckets_[level];
    byOption.resize(f.allowed.back().size());
    for (std::size_t o = 0; o < byOption.size(); ++o)
        if (f.allowed.back()[o])
            byOption[o].push_back(failure);
}

int TransitionChoices::Index::ruledOutAt(const std::vector<int>& choice, int from, int to,
                                         long& budget) const {
    to = std::min(to, static_cast<int>(buckets_.size()));
    for (int level = from; level < to; ++level) {
        if (buckets_[level].empty())
            continue;
        for (int failure : buckets_[level][choice[level]]) {
            if (--budget < 0)
                return -1;
            if (rulesOut(choices_.failures_[failure], choice))
                return level;
        }
    }
    return -1;
}

bool TransitionChoices::rulesOut(const Failure& failure, const std::vector<int>& choice) {
    for (std::size_t i = 0; i < failure.levels.size(); ++i)
        if (!failure.allowed[i][choice[failure.levels[i]]])
            return false;
    return true;
}

bool TransitionChoices::advance(std::vector<int>& choice, int level, int lo, int hi,
                                const Index& index, long& budget) const {
    for (;;) {
        // Count up at `level`, carrying into earlier pairs; later pairs start again.
        while (level >= lo) {
            if (++choice[level] < static_cast<int>(options_[open_[level]].size()))
                break;
            choice[level] = 0;
            --level;
        }
        if (level < lo)
            return false;
        for (int i = level + 1; i < hi; ++i)
            choice[i] = 0;
        // No failure filed before `level` rules out the unchanged pairs before it: look
        // for the first level from here on at which one rules out the new choice.
        const int ruledOutAt = index.ruledOutAt(choice, level, hi, budget);
        if (ruledOutAt < 0)
            return true;
        level = ruledOutAt;
    }
}

bool TransitionChoices::failedOn(int first, int last, const std::vector<Narrowing>& narrowed) {
    Failure failure{first, last, {}, {}};
    for (const Narrowing& n : narrowed) {
        const int level = n.pair >= 1 && n.pair < static_cast<int>(levelOf_.size())
                              ? levelOf_[n.pair]
                              : -1;
        if (level < 0)
            continue; // a pair with one option allows it
        const std::size_t count = options_[n.pair].size();
        std::vector<char> allowed(count, 0);
        for (int o : n.options)
            if (o >= 0 && static_cast<std::size_t>(o) < count)
                allowed[o] = 1;
        const int current = choice_[level];
        assert(allowed[current] && "the current choice gives the rows of its own failure");
        if (!allowed[current]) {
            allowed.assign(count, 0);
            allowed[current] = 1;
        }
        // A narrowing of the same pair twice allows what both allow.
        const auto same = std::find(failure.levels.begin(), failure.levels.end(), level);
        if (same != failure.levels.end()) {
            std::vector<char>& before = failure.allowed[same - failure.levels.begin()];
            for (std::size_t o = 0; o < count; ++o)
                before[o] = before[o] && allowed[o];
            continue;
        }
        failure.levels.push_back(level);
        failure.allowed.push_back(std::move(allowed));
        // The stretch holds every pair it speaks of.
        failure.first = std::min(failure.first, n.pair - 1);
        failure.last = std::max(failure.last, n.pair);
    }
    // Pairs that allow every option say nothing.
    for (std::size_t i = failure.levels.size(); i-- > 0;)
        if (std::all_of(failure.allowed[i].begin(), failure.allowed[i].end(),
                        [](char a) { return a != 0; })) {
            failure.levels.erase(failure.levels.begin() + i);
            failure.allowed.erase(failure.allowed.begin() + i);
        }
    if (failure.levels.empty()) {
        // Infeasible whatever is taken.
        blockFirst_ = first;
        blockLast_ = last;
        return false;
    }
    // Ascending pairs: the deepest last.
    std::vector<std::size_t> order(failure.levels.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return failure.levels[a] < failure.levels[b];
    });
    Failure sorted{failure.first, failure.last, {}, {}};
    for (std::size_t i : order) {
        sorted.levels.push_back(failure.levels[i]);
        sorted.allowed.push_back(std::move(failure.allowed[i]));
    }
    failures_.push_back(std::move(sorted));
    index_.add(static_cast<int>(failures_.size()) - 1);

    long unlimited = LONG_MAX;
    if (advance(choice_, failures_.back().levels.back(), 0, static_cast<int>(open_.size()),
                index_, unlimited))
        return true;
    chooseBlock();
    return false;
}

bool TransitionChoices::covered(int a, int b) const {
    const int lo = static_cast<int>(std::upper_bound(open_.begin(), open_.end(), a) - open_.begin());
    const int hi = static_cast<int>(std::upper_bound(open_.begin(), open_.end(), b) - open_.begin());
    if (lo == hi)
        return false; // every stored failure narrows a pair inside its stretch
    Index inside(*this);
    long count = 0;
    for (int i = 0; i < static_cast<int>(failures_.size()); ++i)
        if (failures_[i].first >= a && failures_[i].last <= b) {
            inside.add(i);
            ++count;
        }
    long budget = 8 * count + 64;
    std::vector<int> choice(open_.size(), 0);
    const int ruledOutAt = inside.ruledOutAt(choice, lo, hi, budget);
    if (ruledOutAt < 0)
        return false;
    return !advance(choice, ruledOutAt, lo, hi, inside, budget) && budget >= 0;
}

void TransitionChoices::chooseBlock() {
    std::vector<int> firsts, lasts;
    for (const Failure& f : failures_) {
        firsts.push_back(f.first);
        lasts.push_back(f.last);
    }
    std::sort(firsts.begin(), firsts.end());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    std::sort(lasts.begin(), lasts.end());
    lasts.erase(std::unique(lasts.begin(), lasts.end()), lasts.end());

    // The cover holds every failure and so rules out every choice.
    blockFirst_ = firsts.front();
    blockLast_ = lasts.back();
    // A window that is covered stays covered when it grows, so the least covered end
    // does not fall as the start rises.
    std::size_t j = 0;
    for (int a : firsts) {
        while (j < lasts.size() && (lasts[j] < a || !covered(a, lasts[j])))
            ++j;
        if (j == lasts.size())
            break;
        if (lasts[j] - a < blockLast_ - blockFirst_) {
            blockFirst_ = a;
            blockLast_ = lasts[j];
        }
    }
}
