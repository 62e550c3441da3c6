#include "Verification.h"

#include "settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// The reset of `var` that counts on `transition`: the first in list order whose first
// term is the variable. Null when the transition does not reset it.
const Constraint* resetOf(const Transition* transition, const Variable* var) {
    for (const Constraint& c : transition->resetList)
        if (!c.pvlist.empty() && c.pvlist.front().var == var)
            return &c;
    return nullptr;
}

// A bound that single precision made infinite stands for no bound at all.
double lowerBoundOf(const Constraint& c) {
    return c.haslower && std::isfinite(c.lower) ? c.lower : -LP_INFINITY;
}
double upperBoundOf(const Constraint& c) {
    return c.hasupper && std::isfinite(c.upper) ? c.upper : LP_INFINITY;
}

// A working bound rounded to single precision, as the model's numbers are. A value beyond
// single precision's range keeps its double value: rounding it to an infinity would turn a
// bound into no bound, or into one that nothing can meet.
double toSinglePrecision(double value) {
    const float rounded = static_cast<float>(value);
    return std::isfinite(rounded) ? static_cast<double>(rounded) : value;
}

// Where a constraint stands, for the messages about it.
std::string placeOf(const State* state) {
    return "In the state " + state->name;
}
std::string placeOf(const Transition* transition) {
    return "In the transition " + transition->label;
}

// The terms and bounds of an invariant or guard must be usable numbers: an infinite or
// undefined coefficient, or an undefined bound, is a modelling error. An infinite bound on
// its open side (a lower bound of -inf, an upper bound of +inf) is no bound; on the other
// side (x >= 1e39 read in single precision) it is a number the model cannot hold, and
// dropping it would let paths through that the model forbids. Prints the message and
// answers false.
template <typename Place>
bool constraintIsUsable(const Place* where, const Constraint& c, int variableNum) {
    bool usable = (!c.haslower || !std::isnan(c.lower)) && (!c.hasupper || !std::isnan(c.upper));
    if ((c.haslower && c.lower == std::numeric_limits<double>::infinity()) ||
        (c.hasupper && c.upper == -std::numeric_limits<double>::infinity()))
        usable = false;
    for (const ParaVariable& pv : c.pvlist) {
        if (!std::isfinite(pv.parameter))
            usable = false;
        if (pv.var == nullptr || pv.var->id < 0 || pv.var->id >= variableNum) {
            std::cerr << "Error: " << placeOf(where) << ": a constraint uses an unknown variable"
                      << std::endl;
            return false;
        }
    }
    if (!usable) {
        std::cerr << "Error: " << placeOf(where) << ":";
        std::cerr << c;
        std::cerr << " holds a number that is out of range" << std::endl;
    }
    return usable;
}

} // namespace

Verification::Verification() : pathStart(0), pathEnd(0), IISPathFlag(false) {}

int Verification::pathEncode(LpProblem& model, Automaton* ha, int* patharray, int length) {
    const int variableNum = static_cast<int>(ha->variableList.size());
    const int transNum = (length - 1) / 2;
    const int stateNum = (length + 1) / 2;
    const std::string& automaton = ha->automatonName;

    // Variable copies x[k][V] (the value of V at the end of the stay in s[k]), then
    // dwell times d[k], for k = 1 .. transNum; position 0 is not modelled. Every check
    // names them anew, so the names are put together from prefixes made once.
    std::vector<std::string> copyPrefix;
    copyPrefix.reserve(variableNum);
    for (int m = 1; m <= variableNum; ++m)
        copyPrefix.push_back(automaton + "_v_" + std::to_string(m) + "_");
    for (int k = 1; k <= transNum; ++k) {
        const std::string position = std::to_string(k);
        for (int m = 1; m <= variableNum; ++m)
            model.addVariable(copyPrefix[m - 1] + position, -LP_INFINITY, LP_INFINITY, {k, k});
    }
    const std::string dwellPrefix = automaton + "_t_";
    for (int k = 1; k <= transNum; ++k)
        model.addVariable(dwellPrefix + std::to_string(k), 0, LP_INFINITY, {k, k});
    auto copy = [&](int k, const Variable* v) { return (k - 1) * variableNum + v->id; };
    auto dwell = [&](int k) { return transNum * variableNum + k - 1; };

    if (stateNum <= 1)
        return 0;

    // A variable's copies are found by its id, which must be its place in the list.
    for (const Variable& v : ha->variableList)
        if (v.id < 0 || v.id >= variableNum) {
            std::cerr << "Error: the variable " << v.name << " has no valid number" << std::endl;
            return 1;
        }

    // The first transition's guards speak of the values before it, which the program
    // does not model otherwise: they get free copies of position 0 of their own, made
    // when first needed, so that only a guard set that contradicts itself counts.
    int firstGuardCopies = -1;
    auto guardCopy = [&](int k, const Variable* v) {
        if (k > 1)
            return copy(k - 1, v);
        if (firstGuardCopies < 0) {
            firstGuardCopies = static_cast<int>(model.variables().size());
            for (int m = 1; m <= variableNum; ++m)
                model.addVariable(copyPrefix[m - 1] + "0", -LP_INFINITY, LP_INFINITY, {0, 0});
        }
        return firstGuardCopies + v->id;
    };

    for (int k = 1; k <= stateNum - 1; ++k) {
        State* st = ha->searchState(patharray[2 * k]);
        Transition* pre = ha->searchTransition(patharray[2 * k - 1]);
        if (st == nullptr || pre == nullptr) {
            std::cerr << "Error: the path names an unknown location or transition" << std::endl;
            return 1;
        }
        const std::string stay = std::to_string(k);
        const std::string step = std::to_string(k - 1) + "_" + stay;
        const LpSpan stepSpan{k - 1, k};
        const LpSpan staySpan{k, k};

        // Flow and reset rows.
        for (Variable& v : ha->variableList) {
            // Room for the usual row: the copy, one flow term and the previous copy.
            std::vector<LpTerm> expr, expr2;
            expr.reserve(3);
            expr2.reserve(3);
            expr.push_back({copy(k, &v), 1.0});
            expr2.push_back({copy(k, &v), 1.0});
            for (const Changerate& cr : st->flowList) {
                if (cr.var != &v)
                    continue;
                if (!std::isfinite(cr.lvalue) || !std::isfinite(cr.rvalue)) {
                    std::cerr << "Error: " << placeOf(st) << ": the flow rate of " << v.name
                              << " is out of range" << std::endl;
                    return 1;
                }
                expr.push_back({dwell(k), -cr.lvalue});
                expr2.push_back({dwell(k), -cr.rvalue});
            }
            if (const Constraint* reset = resetOf(pre, &v)) {
                const float minus = static_cast<float>(reset->lower);
                if (!std::isfinite(minus)) {
                    std::cerr << "Error: " << placeOf(pre) << ": the reset value of " << v.name
                              << " is out of range" << std::endl;
                    return 1;
                }
                model.addRow(step, minus, std::move(expr), LP_INFINITY, stepSpan);
                model.addRow(step, -LP_INFINITY, std::move(expr2), minus, stepSpan);
            } else if (k >= 2) {
                expr.push_back({copy(k - 1, &v), -1.0});
                expr2.push_back({copy(k - 1, &v), -1.0});
                model.addRow(step, 0, std::move(expr), LP_INFINITY, stepSpan);
                model.addRow(step, -LP_INFINITY, std::move(expr2), 0, stepSpan);
            } else {
                std::cerr << "error:some variable is not initalized!" << std::endl;
                return 1;
            }
        }

        // End-of-stay invariant rows.
        for (const Constraint& c : st->invariantList) {
            if (!constraintIsUsable(st, c, variableNum))
                return 1;
            std::vector<LpTerm> expr;
            expr.reserve(c.pvlist.size());
            for (const ParaVariable& pv : c.pvlist)
                expr.push_back({copy(k, pv.var), pv.parameter});
            model.addRow(stay, lowerBoundOf(c), std::move(expr), upperBoundOf(c), staySpan);
        }

        // Start-of-stay invariant rows: reset variables hold their reset values, the
        // others their values at the end of the previous stay. The working bounds are
        // kept in single precision, like the model's numbers.
        for (const Constraint& c : st->invariantList) {
            bool hasLower = c.haslower && std::isfinite(c.lower);
            bool hasUpper = c.hasupper && std::isfinite(c.upper);
            double lower = static_cast<float>(c.lower);
            double upper = static_cast<float>(c.upper);
            std::vector<LpTerm> expr;
            expr.reserve(c.pvlist.size());
            bool succ = true;
            for (const ParaVariable& pv : c.pvlist) {
                if (const Constraint* reset = resetOf(pre, pv.var)) {
                    const double r = static_cast<float>(reset->lower);
                    if (hasLower)
                        lower = toSinglePrecision(lower - r * pv.parameter);
                    if (hasUpper)
                        upper = toSinglePrecision(upper - r * pv.parameter);
                } else {
                    expr.push_back({copy(k - 1, pv.var), pv.parameter});
                    succ = false;
                }
            }
            if (hasLower && hasUpper && lower > upper) {
                std::cerr << "Error: In the state " << st->name << ":";
                std::cerr << c;
                std::cerr << " is contradictory" << std::endl;
                return 1;
            }
            const double lb = hasLower ? static_cast<double>(lower) : -LP_INFINITY;
            const double ub = hasUpper ? static_cast<double>(upper) : LP_INFINITY;
            // With every variable reset the invariant is a plain test of the reset values;
            // a failed test becomes a row without terms, which no point can meet, so that
            // the infeasible subset names this step.
            if (!succ || lb > 0 || ub < 0)
                model.addRow(step, lb, std::move(expr), ub, stepSpan);
        }

        // Guard rows: the condition at the end of the stay in s[k - 1].
        for (const Constraint& g : pre->guardList) {
            if (!constraintIsUsable(pre, g, variableNum))
                return 1;
            std::vector<LpTerm> expr;
            expr.reserve(g.pvlist.size());
            for (const ParaVariable& pv : g.pvlist)
                expr.push_back({guardCopy(k, pv.var), pv.parameter});
            model.addRow(step, lowerBoundOf(g), std::move(expr), upperBoundOf(g), stepSpan);
        }
    }
    return 0;
}

int Verification::CheckTheProblem(Automaton* ha, int* patharray, int length) {
    try {
        LpProblem model;
        if (pathEncode(model, ha, patharray, length) != 0)
            return 2;

        // GLPK has no concurrent or automatic choice; the dual simplex serves both.
        LpMethod method = LpMethod::Dual;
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
        if (outcome.subset.empty() || from > to) {
            std::cerr << "Error: the path's linear program is infeasible, but no stretch of "
                         "the path could be named from its infeasible subset"
                      << std::endl;
            return 2;
        }
        pathStart = from;
        pathEnd = to;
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
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return static_cast<int>(value);
}

} // namespace

int Verification::getVarIndex(std::string name) {
    const std::string::size_type last = name.rfind('_');
    return fieldValue(last == std::string::npos ? name : name.substr(last + 1));
}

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
