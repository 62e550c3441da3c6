#ifndef VELKOR_LINEARPROGRAM_H
#define VELKOR_LINEARPROGRAM_H

#include <gmpxx.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A small feasibility-only LP layer: named continuous variables with bounds, named
// two-sided rows, and one check that answers either a feasible point or an irreducible
// infeasible subset of the rows and variable bounds.
//
// No solver type appears here; the solver beneath is an implementation detail of the
// layer. Every failure of the layer or of the solver arrives as LpError.

// A failure of the LP layer; what() is a complete message for the user.
class LpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr double LP_INFINITY = std::numeric_limits<double>::infinity();

// The positions of a sequence (for velkor: path positions) that a variable or row
// belongs to. Spans let the infeasible-subset search prefer a subset that touches a
// short stretch of positions. An unknown span (first < 0) turns that preference off.
struct LpSpan {
    int first = -1;
    int last = -1;
    bool known() const { return first >= 0 && last >= first; }
};

struct LpTerm {
    int variable;       // index returned by LpProblem::addVariable
    double coefficient; // finite
};

struct LpVariable {
    std::string name;
    double lower; // -LP_INFINITY for none
    double upper; // +LP_INFINITY for none
    LpSpan span;

    // The value within the bounds that is nearest 0: what a variable takes when nothing
    // else asks for a value. The bounds must be consistent.
    double valueNearestZero() const { return lower > 0 ? lower : (upper < 0 ? upper : 0.0); }
};

// The numbers of a row that its doubles only approximate. A row's bounds and
// coefficients are doubles, and GLPK works with those; where a number of the row is not a
// double (a bound computed from the model's numbers, a sum of merged coefficients), the
// double is the nearest one and the exact rational is kept here. Every exact decision of
// the layer reads the rationals.
struct LpExactRow {
    mpq_class lower;                     // when the row's lower bound is finite
    mpq_class upper;                     // when the row's upper bound is finite
    std::vector<mpq_class> coefficients; // one per term, in the terms' order
};

// lower <= sum of terms <= upper. The terms hold each variable at most once and no
// zero coefficient (exactly zero, where `exact` holds the coefficients).
struct LpRow {
    std::string name;
    double lower; // -LP_INFINITY for none
    double upper; // +LP_INFINITY for none
    std::vector<LpTerm> terms;
    LpSpan span;
    // Null when every number above is exactly the row's number; otherwise the row's
    // numbers, all of them, as rationals.
    std::shared_ptr<const LpExactRow> exact;
};

// A row's numbers as the rationals they are: the coefficient of its k-th term, and (see
// exactLowerBound below) its bounds.
mpq_class exactCoefficient(const LpRow& row, std::size_t k);
// Whether some value meets both bounds of the row, compared exactly.
bool rowBoundsMeet(const LpRow& row);

// Whether two rows say the same: the same variables with the same coefficients, in any
// order of the terms, and the same bounds, every finite number compared as the rational
// it is (LpRow::exact included). Names and spans do not count.
bool sameConstraint(const LpRow& a, const LpRow& b);
// A hash of what a row says: rows that sameConstraint finds the same hash alike.
std::size_t constraintHash(const LpRow& row);

// The double nearest to a rational (ties to the one of even mantissa): infinite beyond
// the largest double.
double nearestDouble(const mpq_class& value);

// A bound given as a rational; none for no bound.
using LpExactBound = std::optional<mpq_class>;

// A double bound as a rational, none when infinite; a row's lower or upper bound as the
// rational it is (its exact number where it has one), none when infinite.
LpExactBound exactBound(double value);
LpExactBound exactLowerBound(const LpRow& row);
LpExactBound exactUpperBound(const LpRow& row);

// The program: variables and rows in the order they were added. Names need not be
// unique. Every variable takes part, also one that no row mentions.
//
// A bound of -infinity (lower) or +infinity (upper) means no bound; a lower bound of
// +infinity or an upper bound of -infinity can never be met. NaN anywhere is refused.
class LpProblem {
public:
    // The index of the new variable. Throws LpError for a NaN bound.
    int addVariable(std::string name, double lower, double upper, LpSpan span = {});
    // The index of the new row. Terms of one variable are added up exactly and zero sums
    // dropped, so the row may end up with no terms; a sum that is no double is kept as a
    // rational (LpRow::exact). Throws LpError for a NaN bound, a coefficient that is not
    // finite, or an unknown variable.
    int addRow(std::string name, double lower, std::vector<LpTerm> terms, double upper,
               LpSpan span = {});
    // The same with bounds that are rationals, which need not be doubles; the row then
    // holds the nearest doubles and the rationals. Throws LpError, besides, for a bound
    // beyond the range of doubles.
    int addRow(std::string name, const LpExactBound& lower, std::vector<LpTerm> terms,
               const LpExactBound& upper, LpSpan span = {});
    // A copy of a row of another program over the same variables, exact numbers included.
    int addRow(const LpRow& row);

    const std::vector<LpVariable>& variables() const { return variables_; }
    const std::vector<LpRow>& rows() const { return rows_; }

private:
    std::vector<LpVariable> variables_;
    std::vector<LpRow> rows_;
};

// One member of an infeasible subset: a row, or the bounds of a variable.
struct LpMember {
    enum class Kind { Row, VariableBounds };
    Kind kind;
    int index; // into rows() or variables()

    bool operator==(const LpMember& other) const {
        return kind == other.kind && index == other.index;
    }
};

std::string memberName(const LpProblem& problem, const LpMember& member);

// The simplex variant that decides feasibility. An infeasible subset is always derived
// from a dual simplex certificate, whichever variant gave the verdict.
enum class LpMethod { Primal, Dual };

// What an infeasible verdict comes with. When every member has a known span, both kinds
// cover the same stretch of positions, a minimal one: every shorter stretch inside it is
// feasible. An irreducible subset costs up to one more solve per member; a stretch
// subset skips those solves and may hold members that the stretch does not need. With
// an unknown span there is no stretch to go by, and either kind is irreducible.
enum class LpSubsetKind { Irreducible, Stretch };

struct LpOutcome {
    bool feasible = false;
    std::vector<double> point;    // when feasible: one value per variable
    std::vector<LpMember> subset; // when infeasible: variable bounds first, then rows
    int solves = 0;               // LP solves this check used, all phases together
};

// Decides whether the program has a point that meets every row and bound, exactly: the
// program is feasible iff it has a solution in rational arithmetic over its numbers as
// stored (each double is the rational number it is, and a row's exact rationals count where
// it has them; nothing is rounded and no tolerance applies). GLPK's floating-point simplex
// does the work and its answers are certified: a feasible point must meet every row and
// bound exactly, an infeasible verdict needs a Farkas certificate that checks out in
// rational arithmetic (or rows of it that an exact solver finds infeasible). What cannot be certified, and every GLPK run that ends
// without a verdict, is decided by the exact solver (the Parma Polyhedra Library's
// rational simplex). The same holds for every decision of the subset search, so the
// stretch of an infeasible subset is exact too.
//
// Not exact: `point` after an exact solve (its rational coordinates rounded to doubles).
//
// When infeasible, the members of `subset` alone are infeasible. An irreducible subset
// becomes feasible when any one member is dropped (made free); among the subsets it
// finds, the search prefers one whose members' spans cover a short stretch.
//
// Throws LpError when GLPK reports an error or the exact solver fails; a GLPK run that
// ends without a verdict is no error, the exact solver decides instead.
LpOutcome checkFeasibility(const LpProblem& problem, LpMethod method,
                           LpSubsetKind kind = LpSubsetKind::Irreducible);

// One plain solve of the whole program from a fresh basis, with no checking and no
// subset: the reference cost that measurements compare the check against. Members
// that are infeasible on their own are left out of the solve (and make it false).
// GLPK's floating-point answer, not exact.
bool solveOnce(const LpProblem& problem, LpMethod method);

// Totals since the process began, for measurements: how often the exact solver ran and
// the wall time it took.
struct LpExactStatistics {
    long calls = 0;
    double seconds = 0;
};
LpExactStatistics lpExactStatistics();

#endif
