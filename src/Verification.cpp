/*
 * Builds a path's linear program with PathRows, solves it, and reads an infeasible subset back
 * into a stretch of path positions. pathEncode adds the copies and dwell times first, then the
 * flow, reset, invariant and guard rows of each entered location. CheckTheProblem takes
 * pathStart..pathEnd as the smallest and largest position over the subset's variable-bound and row
 * members. Those positions are read from the members' names, which must agree with the spans
 * PathRows records.
 */
#include "Verification.h"

#include "PathRows.h"
#include "settings.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

Verification::Verification() : pathStart(0), pathEnd(0), IISPathFlag(false) {}

int Verification::pathEncode(LpProblem& model, Automaton* ha, int* patharray, int length) {
    // A path array alternates locations and transitions: length 5 holds locations at 0, 2 and 4
    // (stateNum 3) and transitions at 1 and 3 (transNum 2).
    const int transNum = (length - 1) / 2;
    const int stateNum = (length + 1) / 2;
    PathRows rows(model, *ha, transNum);
    rows.addCopiesAndDwellTimes();
    // A path of one location needs no step rows.
    if (stateNum <= 1)
        return 0;
    if (!rows.variablesAreNumbered())
        return 1;
    // Position k is entered by the transition at odd index 2k-1 into the location at index 2k.
    for (int k = 1; k <= stateNum - 1; ++k) {
        const State* st = ha->searchState(patharray[2 * k]);
        const Transition* pre = ha->searchTransition(patharray[2 * k - 1]);
        if (st == nullptr || pre == nullptr) {
            std::cerr << "Error: the path names an unknown location or transition" << std::endl;
            return 1;
        }
        // Stops at the first group of rows that reports a modelling error; the remaining groups
        // are not added.
        if (!rows.addFlowAndResetRows(k, *st, *pre) || !rows.addEndOfStayInvariantRows(k, *st) ||
            !rows.addStartOfStayInvariantRows(k, *st, *pre) || !rows.addGuardRows(k, *pre))
            return 1;
    }
    assert(namesAgreeWithSpans(model));
    return 0;
}

bool Verification::namesAgreeWithSpans(const LpProblem& model) {
    for (const LpVariable& v : model.variables()) {
        const int k = getVarIndex(v.name);
        // A variable belongs to one position, so both ends of its span must equal the number after
        // the last underscore of its name.
        if (v.span.first != k || v.span.last != k)
            return false;
    }
    for (const LpRow& row : model.rows()) {
        int small = 0;
        int max = 0;
        getConIndex(row.name, small, max);
        if (row.span.first != small || row.span.last != max)
            return false;
    }
    return true;
}

int Verification::CheckTheProblem(Automaton* ha, int* patharray, int length) {
    stepRows_.clear();
    try {
        LpProblem model;
        if (pathEncode(model, ha, patharray, length) != 0)
            return 2;

        // GLPK has no concurrent or automatic choice; the dual simplex serves both.
        LpMethod method = LpMethod::Dual;
        // Only setting 1 selects the primal simplex; every other setting runs the dual and records
        // the requested name.
        switch (algorithm) {
        case 0:
            solve_alg = "Concurrent";
            break;
        case 1:
            solve_alg = "Primal";
            method = LpMethod::Primal;
            break;
        case 2:
            solve_alg = "Dual";
            break;
        default:
            solve_alg = "Auto";
            break;
        }

        // Only the stretch of the subset is used, so the members need not be irreducible.
        const LpOutcome outcome = checkFeasibility(model, method, LpSubsetKind::Stretch);
        if (outcome.feasible)
            return 0;

        // Starting from the largest int and zero lets the first member read set both ends; if no
        // member is read, from stays above to.
        int from = 2147483647;
        int to = 0;
        for (const LpMember& m : outcome.subset) {
            if (m.kind != LpMember::Kind::VariableBounds)
                continue;
            const int n = getVarIndex(memberName(model, m));
            from = std::min(from, n);
            to = std::max(to, n);
        }
        for (const LpMember& m : outcome.subset) {
            if (m.kind != LpMember::Kind::Row)
                continue;
            int small = 0;
            int max = 0;
            getConIndex(memberName(model, m), small, max);
            from = std::min(from, small);
            to = std::max(to, max);
        }
        // A subset made only of other kinds of members names no position, which is reported as an
        // error.
        if (outcome.subset.empty() || from > to) {
            std::cerr << "Error: the path's linear program is infeasible, but no stretch of "
                         "the path could be named from its infeasible subset"
                      << std::endl;
            return 2;
        }
        pathStart = from;
        pathEnd = to;
        if (keepStepRows_)
            for (const LpMember& m : outcome.subset) {
                const LpRow* row = m.kind == LpMember::Kind::Row ? &model.rows()[m.index] : nullptr;
                // Keeps only rows spanning a single step k-1..k, copied because model ends with
                // this call.
                if (row != nullptr && row->span.first + 1 == row->span.last)
                    stepRows_.push_back(*row);
            }
        return 1;
    } catch (const LpError& e) {
        std::cerr << "Error: " << e.what() << std::endl;
        return 2;
    } catch (...) {
        std::cerr << "Error" << std::endl;
        return 2;
    }
}

std::string Verification::getAlgorithm() {
    return solve_alg;
}

namespace {

// Reads a field as strtol does in base 10, keeping the result within int.
int fieldValue(const std::string& field) {
    // strtol stops at the first non-digit, so "3x" gives 3 and a field without digits gives 0.
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return static_cast<int>(value);
}

} // namespace

int Verification::getVarIndex(std::string name) {
    // For "x_12", the field after the last underscore gives 12; a name without an underscore is
    // read whole.
    const std::string::size_type last = name.rfind('_');
    return fieldValue(last == std::string::npos ? name : name.substr(last + 1));
}

// "2_3" gives small 2 and max 3; in "4_5_x" the second field ends at the next underscore, giving 4
// and 5.
void Verification::getConIndex(std::string name, int& small, int& max) {
    const std::string::size_type first = name.find('_');
    if (first == std::string::npos) {
        small = max = fieldValue(name);
        return;
    }
    small = fieldValue(name.substr(0, first));
    const std::string::size_type second = name.find('_', first + 1);
    max = fieldValue(name.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                        : second - first - 1));
}
