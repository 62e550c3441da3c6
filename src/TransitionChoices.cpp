#include "TransitionChoices.h"

#include <algorithm>

TransitionChoices::TransitionChoices(Automaton& automaton, const int* path, int length)
    : options_((length + 1) / 2), current_((length + 1) / 2, 0) {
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
        if (options_[k].size() > 1)
            open_.push_back(k);
    }
    failuresByLevel_.resize(open_.size());
}

void TransitionChoices::apply(int* path) const {
    for (std::size_t k = 1; k < options_.size(); ++k)
        path[2 * k - 1] = options_[k][current_[k]];
}

void TransitionChoices::applyFirst(int* path) const {
    for (std::size_t k = 1; k < options_.size(); ++k)
        path[2 * k - 1] = options_[k].front();
}

bool TransitionChoices::matches(const Failure& failure) const {
    for (int k = failure.first + 1; k <= failure.last; ++k)
        if (current_[k] != failure.taken[k - failure.first - 1])
            return false;
    return true;
}

bool TransitionChoices::failedOn(int first, int last) {
    coverFirst_ = coverFirst_ < 0 ? first : std::min(coverFirst_, first);
    coverLast_ = std::max(coverLast_, last);

    // The deepest open pair inside the stretch: the failure speaks of no pair after it.
    int level = -1;
    for (int i = 0; i < static_cast<int>(open_.size()); ++i)
        if (open_[i] > first && open_[i] <= last)
            level = i;
    if (level < 0)
        return false; // infeasible whatever the open pairs take

    Failure failure{first, last, {}};
    for (int k = first + 1; k <= last; ++k)
        failure.taken.push_back(current_[k]);
    failuresByLevel_[level].push_back(std::move(failure));
    return advanceFrom(level);
}

bool TransitionChoices::advanceFrom(int level) {
    const int levels = static_cast<int>(open_.size());
    for (;;) {
        // Count up at `level`, carrying into earlier pairs; later pairs start again.
        while (level >= 0) {
            const int k = open_[level];
            if (++current_[k] < static_cast<int>(options_[k].size()))
                break;
            current_[k] = 0;
            --level;
        }
        if (level < 0)
            return false;
        for (int i = level + 1; i < levels; ++i)
            current_[open_[i]] = 0;

        // The pairs before `level` are unchanged and were ruled out by no failure; look for
        // the first level from here on at which a failure matches the new choice.
        int ruledOutAt = -1;
        for (int i = level; i < levels && ruledOutAt < 0; ++i)
            for (const Failure& f : failuresByLevel_[i])
                if (matches(f)) {
                    ruledOutAt = i;
                    break;
                }
        if (ruledOutAt < 0)
            return true;
        level = ruledOutAt;
    }
}
