/*
 * Decides exactly whether the active rows and bounds of part of an LpProblem admit a point, using
 * the Parma Polyhedra Library's MIP_Problem. decideExactly times each call, keeps the library's
 * rounding mode in force while it works, and turns library exceptions into LpError. decide maps
 * the chosen variables to dense local columns, passes each active row and each finite variable
 * bound through addRow as integer constraints, and reads back the feasible point.
 * lpExactStatistics returns a copy of the tally.
 */
#include "LpExactSolve.h"

#include "ExactNumber.h"

// The library's automatic start-up would switch the whole process to rounding upward at
// load time; it is started by hand, on first use, and its rounding mode is in force only
// while it works (see PplRounding).
#define PPL_NO_AUTOMATIC_INITIALIZATION
#include <ppl.hh>

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

namespace PPL = Parma_Polyhedra_Library;

namespace {

// Shared by every call. Only Tally's destructor updates it, so calls that throw are counted too.
LpExactStatistics statistics;

// Puts the library's rounding mode in force for its lifetime, and the process's own
// back afterwards, also when the library throws.
class PplRounding {
public:
    PplRounding() {
        // A function-local static runs start-up once per process. Restoring the rounding mode
        // straight after initialize means start-up itself leaves the process's mode unchanged.
        static const bool started = [] {
            PPL::initialize();
            PPL::restore_pre_PPL_rounding();
            return true;
        }();
        (void)started;
        PPL::set_rounding_for_PPL();
    }
    ~PplRounding() { PPL::restore_pre_PPL_rounding(); }
    PplRounding(const PplRounding&) = delete;
    PplRounding& operator=(const PplRounding&) = delete;
};

// lower <= sum a_j x_j <= upper with rational data (no bound where absent), scaled to the
// integer coefficients that the library takes: the least common multiple of the
// denominators clears them all.
void addRow(PPL::MIP_Problem& mip, const std::vector<int>& termVariables,
            const std::vector<mpq_class>& coefficients, const LpExactBound& lower,
            const LpExactBound& upper, const std::vector<int>& local) {
    // Example: coefficients 1/2 and 2/3 with lower bound 1/4 give scale lcm(2,3,4) = 12, so the
    // row becomes 6x + 8y >= 3.
    mpz_class scale = 1;
    for (const mpq_class& c : coefficients)
        mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), c.get_den_mpz_t());
    // An absent bound stands in as 0, whose denominator 1 leaves the scale unchanged. Its scaled
    // value is never used.
    mpq_class low = lower ? *lower : mpq_class(0);
    mpq_class high = upper ? *upper : mpq_class(0);
    mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), low.get_den_mpz_t());
    mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), high.get_den_mpz_t());

    PPL::Linear_Expression e;
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        const mpq_class scaled = coefficients[k] * scale;
        PPL::add_mul_assign(e, PPL::Coefficient(scaled.get_num()),
                            PPL::Variable(local[termVariables[k]]));
    }
    low *= scale;
    high *= scale;
    // Equal finite bounds become one equality rather than two inequalities.
    if (lower && upper && low == high) {
        mip.add_constraint(e == PPL::Coefficient(low.get_num()));
        return;
    }
    if (lower)
        mip.add_constraint(e >= PPL::Coefficient(low.get_num()));
    if (upper)
        mip.add_constraint(e <= PPL::Coefficient(high.get_num()));
}

bool decide(const LpProblem& problem, const LpActivity& active, const std::vector<int>& rows,
            const std::vector<int>& variables, std::vector<double>* point) {
    // Maps each problem variable to its column in mip. A value of -1 marks variables outside the
    // part, which no active row may use.
    std::vector<int> local(problem.variables().size(), -1);
    for (std::size_t k = 0; k < variables.size(); ++k)
        local[variables[k]] = static_cast<int>(k);

    PPL::MIP_Problem mip(variables.size());
    for (int i : rows)
        if (active.row[i]) {
            const LpRow& row = problem.rows()[i];
            // A row rejected by rowBoundsMeet answers "no point" without asking the library.
            if (!rowBoundsMeet(row))
                return false;
            std::vector<int> termVariables;
            std::vector<mpq_class> coefficients;
            for (std::size_t k = 0; k < row.terms.size(); ++k) {
                if (local[row.terms[k].variable] < 0)
                    throw LpError("the exact LP solver was given a row with a variable "
                                  "outside the part to decide");
                termVariables.push_back(row.terms[k].variable);
                coefficients.push_back(exactCoefficient(row, k));
            }
            addRow(mip, termVariables, coefficients, exactLowerBound(row), exactUpperBound(row),
                   local);
        }
    for (int j : variables)
        if (active.bound[j]) {
            const LpVariable& v = problem.variables()[j];
            // No value meets a variable whose lower bound exceeds its upper bound, or whose lower
            // bound is +infinity, or whose upper bound is -infinity.
            if (!(v.lower <= v.upper) || v.lower == LP_INFINITY || v.upper == -LP_INFINITY)
                return false;
            // A variable free on both sides adds no constraint.
            if (v.lower > -LP_INFINITY || v.upper < LP_INFINITY)
                addRow(mip, {j}, {mpq_class(1)}, exactBound(v.lower), exactBound(v.upper), local);
        }

    if (!mip.is_satisfiable())
        return false;
    if (point != nullptr) {
        point->assign(problem.variables().size(), 0.0);
        // The generator holds integer coordinates over one common divisor. canonicalize reduces
        // each fraction before converting it to a double.
        const PPL::Generator& g = mip.feasible_point();
        for (std::size_t k = 0; k < variables.size(); ++k) {
            mpq_class value(mpz_class(g.coefficient(PPL::Variable(k))), mpz_class(g.divisor()));
            value.canonicalize();
            (*point)[variables[k]] = value.get_d();
        }
    }
    return true;
}

} // namespace

bool decideExactly(const LpProblem& problem, const LpActivity& active,
                   const std::vector<int>& rows, const std::vector<int>& variables,
                   std::vector<double>* point) {
    const auto start = std::chrono::steady_clock::now();
    // The destructor runs on both return and throw, so the elapsed time is always recorded.
    struct Tally {
        std::chrono::steady_clock::time_point start;
        ~Tally() {
            ++statistics.calls;
            statistics.seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    } tally{start};
    try {
        PplRounding rounding;
        return decide(problem, active, rows, variables, point);
    } catch (const LpError&) {
        throw;
    } catch (const std::exception& e) {
        throw LpError(std::string("the exact LP solver failed: ") + e.what());
    }
}

LpExactStatistics lpExactStatistics() {
    return statistics;
}
