#include "encode.h"

#include <algorithm>
#include <map>

namespace {

using Lit = Aig::Lit;

Lit conj_all(Aig& aig, const std::vector<Lit>& lits) {
    Lit result = Aig::True;
    for (Lit l : lits)
        result = aig.conj(result, l);
    return result;
}

Lit disj_all(Aig& aig, const std::vector<Lit>& lits) {
    Lit result = Aig::False;
    for (Lit l : lits)
        result = aig.disj(result, l);
    return result;
}

// A sticky flag: false at first, true from the step after `event` first holds.
Lit sticky_flag(Aig& aig, Lit event) {
    Lit flag = aig.latch(false);
    aig.set_next(flag, aig.disj(flag, event));
    return flag;
}

} // namespace

Aig encode_onehot_model(const OneHotModel& model) {
    Aig aig;
    const std::size_t n = model.vars.size();

    // The current state, and the inputs that choose the next one.
    std::vector<Lit> now(n), next(n);
    for (std::size_t v = 0; v < n; ++v) {
        next[v] = aig.input();
        now[v] = aig.latch(model.init[v]);
        aig.set_next(now[v], next[v]);
    }
    Lit loop_guess = aig.input();

    // Rules of the model: the current state must satisfy the invariant, and the step to
    // the chosen next state every TRANS rule. The next state's own invariant is checked
    // one step later, when it is the current state.
    std::vector<Lit> groups;
    for (const OneHotModel::Group& group : model.invariant) {
        std::vector<Lit> lits;
        for (const OneHotModel::Literal& l : group)
            lits.push_back(l.negated ? Aig::negate(now[l.var]) : now[l.var]);
        groups.push_back(conj_all(aig, lits));
    }
    std::vector<Lit> rules{disj_all(aig, groups)};
    for (const OneHotModel::TransRule& rule : model.trans) {
        std::vector<Lit> successors;
        for (int w : rule.next)
            successors.push_back(next[w]);
        rules.push_back(aig.disj(Aig::negate(now[rule.var]), disj_all(aig, successors)));
    }
    Lit broken = sticky_flag(aig, Aig::negate(conj_all(aig, rules)));

    // Shift registers: past(v, d) is v's value d steps ago (false before the start, which
    // no stretch can match since stretches only ask for variables that hold).
    std::map<std::pair<int, int>, Lit> past;
    std::vector<Lit> history; // every shift-register latch, for the loop comparison
    auto value_ago = [&](int v, int d) {
        Lit lit = now[v];
        for (int k = 1; k <= d; ++k) {
            auto it = past.find({v, k});
            if (it == past.end()) {
                Lit reg = aig.latch(false);
                aig.set_next(reg, lit);
                history.push_back(reg);
                it = past.emplace(std::make_pair(v, k), reg).first;
            }
            lit = it->second;
        }
        return lit;
    };
    // A stretch is recognised at the step of its last term.
    std::vector<Lit> occurrences;
    for (const OneHotModel::Stretch& stretch : model.stretches) {
        int last = 0;
        for (const OneHotModel::StretchTerm& t : stretch)
            last = std::max(last, t.offset);
        std::vector<Lit> terms;
        for (const OneHotModel::StretchTerm& t : stretch)
            terms.push_back(value_ago(t.var, last - t.offset));
        occurrences.push_back(conj_all(aig, terms));
    }
    Lit occurred = sticky_flag(aig, disj_all(aig, occurrences));
    Lit target_seen = sticky_flag(aig, now[model.target]);

    // The loop: at the guessed step the state is copied once; the output rises when the
    // state equals the copy again. The flags above cover every step before the current
    // one, which is all of the prefix and the loop.
    std::vector<Lit> state = now;
    state.insert(state.end(), history.begin(), history.end());
    Lit loop_begun = sticky_flag(aig, loop_guess);
    Lit take = aig.conj(loop_guess, Aig::negate(loop_begun));
    std::vector<Lit> same;
    for (Lit s : state) {
        Lit copy = aig.latch(false);
        aig.set_next(copy, aig.mux(take, s, copy));
        same.push_back(aig.equal(s, copy));
    }
    Lit good_lasso = conj_all(aig, {loop_begun, conj_all(aig, same), Aig::negate(broken),
                                    Aig::negate(occurred), target_seen});
    aig.output(good_lasso);
    return aig;
}
