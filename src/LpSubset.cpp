#include "LpSubset.h"

#include "GlpkModel.h"

#include <algorithm>
#include <memory>

namespace {

LpSpan spanOf(const LpProblem& problem, const LpMember& member) {
    return member.kind == LpMember::Kind::Row ? problem.rows()[member.index].span
                                              : problem.variables()[member.index].span;
}

// The smallest stretch that holds every member's span; unknown when one span is.
LpSpan spanOf(const LpProblem& problem, const std::vector<LpMember>& members) {
    LpSpan whole;
    for (const LpMember& m : members) {
        const LpSpan s = spanOf(problem, m);
        if (!s.known())
            return LpSpan{};
        if (!whole.known()) {
            whole = s;
        } else {
            whole.first = std::min(whole.first, s.first);
            whole.last = std::max(whole.last, s.last);
        }
    }
    return whole;
}

bool inside(const LpSpan& s, int first, int last) {
    return s.known() && s.first >= first && s.last <= last;
}

void splitMembers(const std::vector<LpMember>& members, std::vector<int>& rows,
                  std::vector<int>& variables) {
    for (const LpMember& m : members)
        (m.kind == LpMember::Kind::Row ? rows : variables).push_back(m.index);
}

// Narrows the support's stretch; answers the support of the shortest stretch found.
std::vector<LpMember> narrowStretch(const LpProblem& problem, const std::vector<LpMember>& members,
                                    const std::vector<LpMember>& onSight,
                                    std::vector<LpMember> support, int& solves) {
    LpSpan stretch = spanOf(problem, support);
    if (!stretch.known() || stretch.first == stretch.last)
        return support;

    // Only members inside the first stretch can matter: every later stretch lies in
    // it. Their solver copy is made when a window first needs a solve.
    const LpSpan outer = stretch;
    std::vector<LpMember> local;
    for (const LpMember& m : members)
        if (inside(spanOf(problem, m), outer.first, outer.last))
            local.push_back(m);
    std::unique_ptr<GlpkModel> model;

    // Answers whether the members inside [first, last] are infeasible, and if so puts
    // an infeasible subset of them into `support`.
    auto infeasibleWithin = [&](int first, int last) {
        std::vector<LpMember> candidates;
        for (const LpMember& m : onSight)
            if (inside(spanOf(problem, m), first, last))
                candidates.push_back(m);
        if (!candidates.empty()) {
            support = {shortestOnSight(problem, candidates)};
            return true;
        }
        if (!model) {
            std::vector<int> rows, variables;
            splitMembers(local, rows, variables);
            model = std::make_unique<GlpkModel>(problem, rows, variables, LpMethod::Dual);
        }
        for (const LpMember& m : local)
            model->setActive(m, inside(spanOf(problem, m), first, last));
        if (model->solve())
            return false;
        support = model->support();
        return true;
    };

    bool narrowed = true;
    while (narrowed && stretch.first < stretch.last) {
        narrowed = infeasibleWithin(stretch.first + 1, stretch.last) ||
                   infeasibleWithin(stretch.first, stretch.last - 1);
        if (narrowed)
            stretch = spanOf(problem, support);
    }
    if (model)
        solves += model->solves();
    return support;
}

} // namespace

std::vector<LpMember> shrinkToMinimalStretch(const LpProblem& problem,
                                             const std::vector<LpMember>& members,
                                             const std::vector<LpMember>& onSight,
                                             std::vector<LpMember> support, int& solves) {
    // The deletion filter keeps a subset of the narrowed support, which is infeasible and
    // so cannot lie within a shorter stretch: every shorter one inside was found feasible.
    // Its stretch is therefore the narrowed one, and skipping the filter changes nothing
    // about the stretch.
    if (!spanOf(problem, support).known())
        return shrinkToIrreducible(problem, members, onSight, std::move(support), solves);
    return narrowStretch(problem, members, onSight, std::move(support), solves);
}

LpMember shortestOnSight(const LpProblem& problem, const std::vector<LpMember>& onSight) {
    LpMember best = onSight.front();
    LpSpan bestSpan = spanOf(problem, best);
    for (const LpMember& m : onSight) {
        const LpSpan s = spanOf(problem, m);
        if (s.known() && (!bestSpan.known() || s.last - s.first < bestSpan.last - bestSpan.first)) {
            best = m;
            bestSpan = s;
        }
    }
    return best;
}

std::vector<LpMember> shrinkToIrreducible(const LpProblem& problem,
                                          const std::vector<LpMember>& members,
                                          const std::vector<LpMember>& onSight,
                                          std::vector<LpMember> support, int& solves) {
    support = narrowStretch(problem, members, onSight, std::move(support), solves);
    if (support.size() <= 1)
        return support; // one member that is infeasible alone is irreducible

    // Deletion filter. A member whose removal left the rest feasible stays needed in
    // every smaller set, so each member is tried once; when the rest stays infeasible,
    // the new certificate's support replaces the set.
    std::vector<int> rows, variables;
    splitMembers(support, rows, variables);
    GlpkModel model(problem, rows, variables, LpMethod::Dual);
    for (const LpMember& m : support) {
        if (!model.isActive(m))
            continue;
        model.setActive(m, false);
        if (model.solve()) {
            model.setActive(m, true);
            continue;
        }
        const std::vector<LpMember>& kept = model.support();
        for (const LpMember& other : model.activeMembers())
            if (std::find(kept.begin(), kept.end(), other) == kept.end())
                model.setActive(other, false);
    }
    solves += model.solves();
    return model.activeMembers();
}
