#include "ExactBasis.h"

#include "ExactNumber.h"

#include <map>
#include <set>

namespace {

// An equation over unknowns: sum of coefficient * unknown = rhs.
struct SparseEquation {
    std::map<int, mpq_class> terms;
    mpq_class rhs;
};

// Gaussian elimination of the equations in `open` over the unknowns they hold, pivoting
// on the equation with the fewest unknowns and, in it, on the unknown in the fewest
// equations, so that the chains of a path program keep their few terms. Fills `values`
// and `known`; false for a singular system.
bool eliminate(std::vector<SparseEquation>& eqs, std::vector<char>& known,
               std::vector<mpq_class>& values) {
    std::map<int, std::set<int>> occurs; // unknown -> equations holding it
    std::set<int> open;
    for (std::size_t e = 0; e < eqs.size(); ++e) {
        open.insert(static_cast<int>(e));
        for (const auto& [j, c] : eqs[e].terms)
            occurs[j].insert(static_cast<int>(e));
    }
    std::vector<std::pair<int, int>> pivots; // (equation, unknown), in elimination order
    while (!open.empty()) {
        int best = -1;
        for (int e : open)
            if (best < 0 || eqs[e].terms.size() < eqs[best].terms.size())
                best = e;
        open.erase(best);
        SparseEquation& pivotEq = eqs[best];
        if (pivotEq.terms.empty()) {
            if (sgn(pivotEq.rhs) != 0)
                return false;
            continue;
        }
        int pivot = -1;
        for (const auto& term : pivotEq.terms)
            if (pivot < 0 || occurs[term.first].size() < occurs[pivot].size())
                pivot = term.first;
        for (const auto& term : pivotEq.terms)
            occurs[term.first].erase(best);
        const std::set<int> others = occurs[pivot];
        for (int e : others) {
            SparseEquation& eq = eqs[e];
            const mpq_class factor = eq.terms[pivot] / pivotEq.terms[pivot];
            for (const auto& [j, c] : pivotEq.terms) {
                mpq_class& target = eq.terms[j];
                target -= factor * c;
                if (sgn(target) == 0) {
                    eq.terms.erase(j);
                    occurs[j].erase(e);
                } else {
                    occurs[j].insert(e);
                }
            }
            eq.rhs -= factor * pivotEq.rhs;
        }
        pivots.push_back({best, pivot});
    }
    // Back substitution: each pivot equation's other unknowns were eliminated later.
    for (auto it = pivots.rbegin(); it != pivots.rend(); ++it) {
        const SparseEquation& eq = eqs[it->first];
        mpq_class rest = eq.rhs;
        for (const auto& [j, c] : eq.terms)
            if (j != it->second)
                rest -= c * values[j];
        values[it->second] = rest / eq.terms.at(it->second);
        known[it->second] = 1;
    }
    return true;
}

} // namespace

bool solveBasisExactly(const std::vector<BasisEquation>& equations, std::vector<char>& known,
                       std::vector<mpq_class>& values) {
    // Substitution first: cheap, and enough for most of a path program. For each
    // equation: how many unknowns it still has and the sum of its known terms.
    std::vector<int> unknowns(equations.size(), 0);
    std::vector<mpq_class> partial(equations.size());
    std::vector<std::vector<int>> usedBy(values.size());
    std::vector<int> ready;
    for (std::size_t e = 0; e < equations.size(); ++e) {
        for (const BasisTerm& t : equations[e].terms) {
            usedBy[t.variable].push_back(static_cast<int>(e));
            if (known[t.variable])
                partial[e] += t.coefficient * values[t.variable];
            else
                ++unknowns[e];
        }
        if (unknowns[e] == 1)
            ready.push_back(static_cast<int>(e));
    }
    auto learn = [&](int j, const mpq_class& value) {
        values[j] = value;
        known[j] = 1;
        for (int other : usedBy[j]) {
            for (const BasisTerm& u : equations[other].terms)
                if (u.variable == j)
                    partial[other] += u.coefficient * value;
            if (--unknowns[other] == 1)
                ready.push_back(other);
        }
    };
    auto substitute = [&] {
        while (!ready.empty()) {
            const int e = ready.back();
            ready.pop_back();
            if (unknowns[e] != 1)
                continue;
            for (const BasisTerm& t : equations[e].terms)
                if (!known[t.variable]) {
                    learn(t.variable, (equations[e].value - partial[e]) / t.coefficient);
                    break;
                }
        }
    };
    substitute();

    // What substitution leaves: coupled equations, solved together.
    std::vector<SparseEquation> rest;
    for (std::size_t e = 0; e < equations.size(); ++e) {
        if (unknowns[e] == 0)
            continue;
        SparseEquation eq;
        eq.rhs = equations[e].value - partial[e];
        for (const BasisTerm& t : equations[e].terms)
            if (!known[t.variable])
                eq.terms[t.variable] = t.coefficient;
        rest.push_back(std::move(eq));
    }
    if (!rest.empty()) {
        std::vector<char> before = known;
        if (!eliminate(rest, known, values))
            return false;
        for (std::size_t j = 0; j < known.size(); ++j)
            if (known[j] && !before[j]) {
                known[j] = 0;
                learn(static_cast<int>(j), values[j]);
            }
    }
    for (char k : known)
        if (!k)
            return false;
    for (std::size_t e = 0; e < equations.size(); ++e)
        if (partial[e] != equations[e].value)
            return false;
    return true;
}
