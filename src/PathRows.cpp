#include "PathRows.h"

#include "ExactNumber.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace {

// The reset of `var` that counts on `transition`: the first in list order whose first
// term is the variable. Null when the transition does not reset it.
const Constraint* resetOf(const Transition& transition, const Variable* var) {
    for (const Constraint& c : transition.resetList)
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

// Where a constraint stands, for the messages about it.
std::string placeOf(const State& state) {
    return "In the state " + state.name;
}
std::string placeOf(const Transition& transition) {
    return "In the transition " + transition.label;
}

// The terms and bounds of an invariant or guard must be usable numbers: an infinite or
// undefined coefficient, or an undefined bound, is a modelling error. An infinite bound on
// its open side (a lower bound of -inf, an upper bound of +inf) is no bound; on the other
// side (x >= 1e39 read in single precision) it is a number the model cannot hold, and
// dropping it would let paths through that the model forbids. Prints the message and
// answers false.
template <typename Place>
bool constraintIsUsable(std::ostream& out, const Place& where, const Constraint& c,
                        int variableNum) {
    bool usable = (!c.haslower || !std::isnan(c.lower)) && (!c.hasupper || !std::isnan(c.upper));
    if ((c.haslower && c.lower == std::numeric_limits<double>::infinity()) ||
        (c.hasupper && c.upper == -std::numeric_limits<double>::infinity()))
        usable = false;
    for (const ParaVariable& pv : c.pvlist) {
        if (!std::isfinite(pv.parameter))
            usable = false;
        if (pv.var == nullptr || pv.var->id < 0 || pv.var->id >= variableNum) {
            out << "Error: " << placeOf(where) << ": a constraint uses an unknown variable"
                << std::endl;
            return false;
        }
    }
    if (!usable) {
        out << "Error: " << placeOf(where) << ":";
        out << c;
        out << " holds a number that is out of range" << std::endl;
    }
    return usable;
}

// One row: the terms of `c` over the copies that copyOf picks for its variables, with
// c's bounds.
template <typename CopyOf>
void addConstraintRow(LpProblem& model, const std::string& name, const Constraint& c, LpSpan span,
                      CopyOf&& copyOf) {
    std::vector<LpTerm> expr;
    expr.reserve(c.pvlist.size());
    for (const ParaVariable& pv : c.pvlist)
        expr.push_back({copyOf(pv.var), pv.parameter});
    model.addRow(name, lowerBoundOf(c), std::move(expr), upperBoundOf(c), span);
}

void reportContradiction(std::ostream& out, const State& st, const Constraint& c) {
    out << "Error: In the state " << st.name << ":";
    out << c;
    out << " is contradictory" << std::endl;
}

std::string stepName(int k) {
    return std::to_string(k - 1) + "_" + std::to_string(k);
}

} // namespace

PathRows::PathRows(LpProblem& model, const Automaton& automaton, int transNum,
                   std::ostream* messages)
    : model_(model), automaton_(automaton), out_(messages != nullptr ? *messages : silent_),
      variableNum_(static_cast<int>(automaton.variableList.size())), transNum_(transNum) {
    // Every check names its variables anew, so the names are put together from
    // prefixes made once.
    copyPrefix_.reserve(variableNum_);
    for (int m = 1; m <= variableNum_; ++m)
        copyPrefix_.push_back(automaton.automatonName + "_v_" + std::to_string(m) + "_");
}

void PathRows::addCopiesAndDwellTimes() {
    // Variable copies x[k][V] (the value of V at the end of the stay in s[k]), then
    // dwell times d[k], for k = 1 .. transNum; position 0 is not modelled.
    for (int k = 1; k <= transNum_; ++k) {
        const std::string position = std::to_string(k);
        for (int m = 1; m <= variableNum_; ++m)
            model_.addVariable(copyPrefix_[m - 1] + position, -LP_INFINITY, LP_INFINITY, {k, k});
    }
    const std::string dwellPrefix = automaton_.automatonName + "_t_";
    for (int k = 1; k <= transNum_; ++k)
        model_.addVariable(dwellPrefix + std::to_string(k), 0, LP_INFINITY, {k, k});
}

bool PathRows::variablesAreNumbered() const {
    // A variable's copies are found by its id, which must be its place in the list.
    for (const Variable& v : automaton_.variableList)
        if (v.id < 0 || v.id >= variableNum_) {
            out_ << "Error: the variable " << v.name << " has no valid number" << std::endl;
            return false;
        }
    return true;
}

int PathRows::guardCopy(int k, const Variable* v) {
    if (k > 1)
        return copy(k - 1, v);
    // The first transition's guards speak of the values before it, which the program
    // does not model otherwise: they get free copies of position 0 of their own, made
    // when first needed, so that only a guard set that contradicts itself counts.
    if (firstGuardCopies_ < 0) {
        firstGuardCopies_ = static_cast<int>(model_.variables().size());
        for (int m = 1; m <= variableNum_; ++m)
            model_.addVariable(copyPrefix_[m - 1] + "0", -LP_INFINITY, LP_INFINITY, {0, 0});
    }
    return firstGuardCopies_ + v->id;
}

bool PathRows::addFlowAndResetRows(int k, const State& st, const Transition& pre) {
    const std::string step = stepName(k);
    const LpSpan stepSpan{k - 1, k};
    for (const Variable& v : automaton_.variableList) {
        // Room for the usual row: the copy, one flow term and the previous copy.
        std::vector<LpTerm> expr, expr2;
        expr.reserve(3);
        expr2.reserve(3);
        expr.push_back({copy(k, &v), 1.0});
        expr2.push_back({copy(k, &v), 1.0});
        for (const Changerate& cr : st.flowList) {
            if (cr.var != &v)
                continue;
            if (!std::isfinite(cr.lvalue) || !std::isfinite(cr.rvalue)) {
                out_ << "Error: " << placeOf(st) << ": the flow rate of " << v.name
                     << " is out of range" << std::endl;
                return false;
            }
            expr.push_back({dwell(k), -cr.lvalue});
            expr2.push_back({dwell(k), -cr.rvalue});
        }
        if (const Constraint* reset = resetOf(pre, &v)) {
            const float minus = static_cast<float>(reset->lower);
            if (!std::isfinite(minus)) {
                out_ << "Error: " << placeOf(pre) << ": the reset value of " << v.name
                     << " is out of range" << std::endl;
                return false;
            }
            model_.addRow(step, minus, std::move(expr), LP_INFINITY, stepSpan);
            model_.addRow(step, -LP_INFINITY, std::move(expr2), minus, stepSpan);
        } else if (k >= 2) {
            expr.push_back({copy(k - 1, &v), -1.0});
            expr2.push_back({copy(k - 1, &v), -1.0});
            model_.addRow(step, 0, std::move(expr), LP_INFINITY, stepSpan);
            model_.addRow(step, -LP_INFINITY, std::move(expr2), 0, stepSpan);
        } else {
            out_ << "error:some variable is not initalized!" << std::endl;
            return false;
        }
    }
    return true;
}

bool PathRows::addEndOfStayInvariantRows(int k, const State& st) {
    const std::string stay = std::to_string(k);
    for (const Constraint& c : st.invariantList) {
        if (!constraintIsUsable(out_, st, c, variableNum_))
            return false;
        addConstraintRow(model_, stay, c, {k, k}, [&](const Variable* v) { return copy(k, v); });
    }
    return true;
}

bool PathRows::addStartOfStayInvariantRows(int k, const State& st, const Transition& pre) {
    // Reset variables hold their reset values, the others their values at the end of the
    // previous stay. The terms of reset variables move over to the bounds; what they leave
    // there is computed in rationals, so that the row's bounds are exactly those of the
    // model's numbers (GLPK gets the nearest doubles).
    const std::string step = stepName(k);
    for (const Constraint& c : st.invariantList) {
        if (!constraintIsUsable(out_, st, c, variableNum_))
            return false;
        const bool hasLower = c.haslower && std::isfinite(c.lower);
        const bool hasUpper = c.hasupper && std::isfinite(c.upper);
        std::vector<LpTerm> expr;
        expr.reserve(c.pvlist.size());
        mpq_class resetSum = 0; // the sum of a * r over the reset terms
        bool anyReset = false;
        for (const ParaVariable& pv : c.pvlist) {
            if (const Constraint* reset = resetOf(pre, pv.var)) {
                const float r = static_cast<float>(reset->lower);
                if (!std::isfinite(r)) {
                    out_ << "Error: " << placeOf(pre) << ": the reset value of " << pv.var->name
                         << " is out of range" << std::endl;
                    return false;
                }
                resetSum += exactValue(r) * exactValue(pv.parameter);
                anyReset = true;
            } else {
                expr.push_back({copy(k - 1, pv.var), pv.parameter});
            }
        }
        if (!anyReset && !expr.empty()) {
            // Nothing moves: the invariant's own bounds.
            if (hasLower && hasUpper && c.lower > c.upper) {
                reportContradiction(out_, st, c);
                return false;
            }
            model_.addRow(step, lowerBoundOf(c), std::move(expr), upperBoundOf(c), {k - 1, k});
            continue;
        }
        LpExactBound lower, upper;
        if (hasLower)
            lower = exactValue(c.lower) - resetSum;
        if (hasUpper)
            upper = exactValue(c.upper) - resetSum;
        if (lower && upper && *lower > *upper) {
            reportContradiction(out_, st, c);
            return false;
        }
        // With every variable reset the invariant is a plain test of the reset values;
        // a failed test becomes a row without terms, which no point can meet, so that
        // the infeasible subset names this step.
        const bool testFails = (lower && sgn(*lower) > 0) || (upper && sgn(*upper) < 0);
        if (!expr.empty() || testFails)
            model_.addRow(step, lower, std::move(expr), upper, {k - 1, k});
    }
    return true;
}

bool PathRows::addGuardRows(int k, const Transition& pre) {
    // The condition at the end of the stay in s[k - 1].
    const std::string step = stepName(k);
    for (const Constraint& g : pre.guardList) {
        if (!constraintIsUsable(out_, pre, g, variableNum_))
            return false;
        addConstraintRow(model_, step, g, {k - 1, k},
                         [&](const Variable* v) { return guardCopy(k, v); });
    }
    return true;
}
