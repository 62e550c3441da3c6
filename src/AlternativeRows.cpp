/*
 * Finds which transitions into a path position would give the path's linear program the same step
 * rows as a failed subset. The constructor lays out the path program's variables in scratch_.
 * rowsOf then appends one transition's step rows there and caches them as a set keyed by (k,
 * transition ID). optionsGiving checks each option's set for every given row.
 */
#include "AlternativeRows.h"

#include <cassert>

AlternativeRows::AlternativeRows(Automaton& automaton, const int* path, int length)
    : automaton_(automaton), rows_(scratch_, automaton, (length - 1) / 2, nullptr) {
    for (int p = 0; 2 * p < length; ++p)
        locations_.push_back(path[2 * p]);
    // The same calls in the same order as the path's program: every variable, the first
    // pair's guard copies included, gets the index it has there.
    rows_.addCopiesAndDwellTimes();
    usable_ = rows_.variablesAreNumbered();
    assert(scratch_.variables().size() ==
           ((length - 1) / 2) * (automaton.variableList.size() + 1));
}

const AlternativeRows::RowSet* AlternativeRows::rowsOf(int k, int transitionID) {
    auto found = built_.find({k, transitionID});
    if (found != built_.end())
        return found->second.get();
    // The entry is made before any check, so a failure leaves it null, and later calls return that
    // null from the lookup above without rebuilding.
    std::unique_ptr<RowSet>& set = built_[{k, transitionID}];
    const State* st = automaton_.searchState(locations_[k]);
    const Transition* t = automaton_.searchTransition(transitionID);
    if (!usable_ || st == nullptr || t == nullptr)
        return nullptr;
    // Rows left by a failed build stay in scratch_ but fall before the next set's start.
    const std::size_t before = scratch_.rows().size();
    try {
        if (!rows_.addFlowAndResetRows(k, *st, *t) ||
            !rows_.addStartOfStayInvariantRows(k, *st, *t) || !rows_.addGuardRows(k, *t))
            return nullptr;
    } catch (const LpError&) {
        return nullptr;
    }
    set = std::make_unique<RowSet>(scratch_.rows().begin() + before, scratch_.rows().end());
    return set.get();
}

std::vector<int> AlternativeRows::optionsGiving(int k, const std::vector<int>& optionIDs,
                                                const std::vector<LpRow>& rows) {
    std::vector<int> giving;
    for (int i = 0; i < static_cast<int>(optionIDs.size()); ++i) {
        const RowSet* set = rowsOf(k, optionIDs[i]);
        if (set == nullptr)
            continue;
        // An empty `rows` is matched by every transition whose rows could be built.
        bool all = true;
        for (const LpRow& row : rows)
            if (set->count(row) == 0) {
                all = false;
                break;
            }
        if (all)
            giving.push_back(i);
    }
    return giving;
}
