#ifndef VELKOR_GLPKMODEL_H
#define VELKOR_GLPKMODEL_H

#include "LinearProgram.h"
#include "LpVerdictCheck.h"

#include <string>
#include <vector>

struct glp_prob;

// Runs body(context), which calls GLPK, under the guard that every call of the layer
// into GLPK runs under: a GLPK error throws LpError (with GLPK's first message line)
// instead of ending the process. GLPK's environment is freed on the way, so every
// GLPK object made before is gone.
void runGuardedGlpk(const char* what, void (*body)(void*), void* context);

// A GLPK copy of part of an LpProblem, inside the LP layer. The copy holds chosen
// rows, the columns they use, and the bounds of chosen variables; every row and every
// chosen variable's bounds can be switched between active (as in the problem) and
// relaxed (free), and the copy is re-solved warm from its last basis.
//
// What is exact and what is not: GLPK solves in floating point with tolerances, and
// nothing it says is taken as it stands. solve() answers an exact verdict on the active
// members, as the program's numbers are (its doubles read as rational numbers, and a row's
// exact rationals where it has them; GLPK itself sees only the nearest doubles):
// - feasible only when GLPK's point, each double taken as the rational it is, meets
//   every active row and bound exactly, or the basic solution of GLPK's final basis,
//   recomputed in rationals, does, or the exact solver (LpExactSolve) finds a point;
// - infeasible only when a Farkas certificate from GLPK's dual simplex checks out in
//   rational arithmetic, when the exact solver finds the certificate's rows infeasible
//   on their own, or when it finds all active members infeasible.
// Where GLPK's answer cannot be certified, the dual simplex runs again with a tight
// tolerance and is checked again, and then the exact solver decides; so does it when
// GLPK ends without a verdict. The point() of a feasible verdict is GLPK's (then exact)
// or a rational point rounded to doubles (then approximate).
//
// No GLPK error can end the process: every call into GLPK runs under an error hook
// that unwinds to the caller, frees GLPK's environment (and with it every GLPK
// object, which the destructor then knows not to touch) and throws LpError.
class GlpkModel {
public:
    // `rows`: indices of rows with at least one term; `boundedVariables`: indices of
    // variables whose bounds belong to the copy (other columns are free). Everything
    // starts active.
    GlpkModel(const LpProblem& problem, const std::vector<int>& rows,
              const std::vector<int>& boundedVariables, LpMethod method);
    ~GlpkModel();
    GlpkModel(const GlpkModel&) = delete;
    GlpkModel& operator=(const GlpkModel&) = delete;

    // The member must be one of the copy's rows or bounded variables.
    void setActive(const LpMember& member, bool on);
    bool isActive(const LpMember& member) const;
    // The copy's rows and bounded variables that are active now.
    std::vector<LpMember> activeMembers() const;

    // Exact verdict on the active members: true when feasible. Throws LpError.
    bool solve();
    // One solve from a fresh advanced basis, taken as the solver says (not exact).
    bool solveUnchecked();

    // After solve() answered false: active members that alone are infeasible. They
    // come from the certificate (checked exactly, or its rows decided exactly), or are
    // all active members when only the exact solver could decide.
    const std::vector<LpMember>& support() const { return support_; }
    // After solve() answered true: a value for every variable of the problem (those
    // outside the copy hold 0).
    const std::vector<double>& point() const { return point_; }
    // glp_simplex runs and exact decisions so far.
    int solves() const { return solves_; }

private:
    enum class Outcome { Feasible, Infeasible, Undecided };

    void build();
    // GLPK's status after a solve with a verdict, retried once from the standard basis;
    // 0 when both runs ended without one (failure_ then says why).
    int runSimplex(int method, double boundTolerance);
    Outcome judgeSimplexResult();
    Outcome judgeFeasiblePoint();
    Outcome judgeBasicSolution();
    Outcome judgeCertificate();
    Outcome decideCertificateRows(const std::vector<LpMember>& used);
    bool decideExactly();
    void readPoint();
    // GLPK's form of the bounds that a row or column of the copy has now.
    struct Bounds {
        int type;
        double lower;
        double upper;
    };
    Bounds rowBounds(int local) const;
    Bounds columnBounds(int local) const;
    void applyRowBounds(int local);
    void applyColumnBounds(int local);

    const LpProblem& problem_;
    LpMethod method_;
    std::vector<int> rows_;        // GLPK row i+1 is problem row rows_[i]
    std::vector<int> columns_;     // GLPK column j+1 is problem variable columns_[j]
    std::vector<int> rowLocal_;    // problem row -> GLPK row - 1, or -1
    std::vector<int> columnLocal_; // problem variable -> GLPK column - 1, or -1
    std::vector<char> bounded_;    // per problem variable: its bounds are in the copy
    LpActivity active_;            // per problem row / variable
    glp_prob* lp_ = nullptr;
    unsigned generation_ = 0; // GLPK environment the copy lives in
    bool basisFresh_ = true;  // no solve yet since the basis was built
    int solves_ = 0;
    std::vector<LpMember> support_;
    std::vector<double> point_;
    std::string failure_;
};

#endif
