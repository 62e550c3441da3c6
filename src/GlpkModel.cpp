#include "GlpkModel.h"

#include "ExactBasis.h"
#include "ExactNumber.h"
#include "LpExactSolve.h"

#include <glpk.h>

#include <algorithm>
#include <csetjmp>
#include <string>

namespace {

// GLPK reports a fatal error by calling the error hook and aborting when the hook
// returns. The hook below jumps back into guarded() instead, which frees GLPK's
// environment (the only way GLPK allows to go on) and throws. Every GLPK object dies
// with the environment; the generation number tells GlpkModel objects that theirs is
// gone.
std::jmp_buf* activeJump = nullptr;
std::string glpkOutput; // what GLPK tried to print since the guarded call began
bool environmentReady = false;
unsigned environmentGeneration = 1;

int captureOutput(void*, const char* text) {
    if (glpkOutput.size() < 1000)
        glpkOutput += text;
    return 1; // nothing reaches the terminal
}

void onGlpkError(void*) {
    if (activeJump != nullptr)
        std::longjmp(*activeJump, 1);
}

// Installs the error hook first, so that the calls after it are guarded too.
void prepareEnvironment() {
    if (environmentReady)
        return;
    glp_error_hook(onGlpkError, nullptr);
    environmentReady = true;
}

[[noreturn]] void recoverFromGlpkError(const char* what) {
    std::string detail = glpkOutput.substr(0, glpkOutput.find('\n'));
    glp_free_env();
    environmentReady = false;
    ++environmentGeneration;
    throw LpError(std::string("the LP solver failed while ") + what +
                  (detail.empty() ? std::string() : ": " + detail));
}

// Runs body, which calls GLPK. The body must hold no object with a destructor of its
// own at the moment it calls GLPK, since a GLPK error leaves its frame by longjmp: the
// bodies in this file touch only plain values and elements of vectors made before.
template <typename Body> void guarded(const char* what, Body&& body) {
    prepareEnvironment();
    glpkOutput.clear();
    std::jmp_buf jump;
    if (setjmp(jump) != 0) {
        activeJump = nullptr;
        recoverFromGlpkError(what);
    }
    activeJump = &jump;
    glp_term_hook(captureOutput, nullptr);
    glp_term_out(GLP_OFF);
    body();
    activeJump = nullptr;
}

// The dual simplex is re-run with this primal feasibility tolerance when the verdict
// at GLPK's default tolerance (1e-7) could not be confirmed.
constexpr double kTightTolerance = 1e-10;
constexpr double kDefaultTolerance = 1e-7;

bool hasVerdict(int status) {
    return status == GLP_OPT || status == GLP_FEAS || status == GLP_NOFEAS;
}

std::string describeFailure(int code, int status) {
    switch (code) {
    case GLP_EBADB:
        return "invalid basis";
    case GLP_ESING:
        return "singular basis";
    case GLP_ECOND:
        return "ill-conditioned basis";
    case GLP_EBOUND:
        return "incorrect bounds";
    case GLP_EFAIL:
        return "numerical failure";
    case GLP_EITLIM:
        return "iteration limit reached";
    case GLP_ETMLIM:
        return "time limit reached";
    case 0:
        break;
    default:
        return "return code " + std::to_string(code);
    }
    switch (status) {
    case GLP_UNDEF:
        return "no solution";
    case GLP_INFEAS:
        return "stopped at an infeasible point";
    case GLP_UNBND:
        return "unbounded";
    default:
        return "status " + std::to_string(status);
    }
}

int boundType(double lower, double upper) {
    const bool hasLower = lower > -LP_INFINITY;
    const bool hasUpper = upper < LP_INFINITY;
    if (hasLower && hasUpper)
        return lower == upper ? GLP_FX : GLP_DB;
    if (hasLower)
        return GLP_LO;
    if (hasUpper)
        return GLP_UP;
    return GLP_FR;
}

double finiteOrZero(double value) {
    return value > -LP_INFINITY && value < LP_INFINITY ? value : 0;
}

} // namespace

void runGuardedGlpk(const char* what, void (*body)(void*), void* context) {
    guarded(what, [&] { body(context); });
}

GlpkModel::GlpkModel(const LpProblem& problem, const std::vector<int>& rows,
                     const std::vector<int>& boundedVariables, LpMethod method)
    : problem_(problem), method_(method), rows_(rows) {
    const std::size_t rowCount = problem.rows().size();
    const std::size_t variableCount = problem.variables().size();
    rowLocal_.assign(rowCount, -1);
    columnLocal_.assign(variableCount, -1);
    bounded_.assign(variableCount, 0);
    active_.row.assign(rowCount, 0);
    active_.bound.assign(variableCount, 0);

    std::vector<char> used(variableCount, 0);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rowLocal_[rows_[i]] = static_cast<int>(i);
        active_.row[rows_[i]] = 1;
        for (const LpTerm& t : problem.rows()[rows_[i]].terms)
            used[t.variable] = 1;
    }
    for (int j : boundedVariables) {
        used[j] = 1;
        bounded_[j] = 1;
        active_.bound[j] = 1;
    }
    for (std::size_t j = 0; j < variableCount; ++j)
        if (used[j]) {
            columnLocal_[j] = static_cast<int>(columns_.size());
            columns_.push_back(static_cast<int>(j));
        }
    build();
}

GlpkModel::~GlpkModel() {
    if (lp_ == nullptr || generation_ != environmentGeneration)
        return;
    try {
        glp_prob* lp = lp_;
        guarded("freeing a linear program", [lp] { glp_delete_prob(lp); });
    } catch (const LpError&) {
        // GLPK's environment went with the failure, and the copy with it.
    }
}

void GlpkModel::build() {
    // Triplets in GLPK's 1-based layout; made before the guarded call so that no
    // container is being built while GLPK might jump.
    std::vector<int> ia(1, 0), ja(1, 0);
    std::vector<double> ar(1, 0.0);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        for (const LpTerm& t : problem_.rows()[rows_[i]].terms) {
            ia.push_back(static_cast<int>(i) + 1);
            ja.push_back(columnLocal_[t.variable] + 1);
            ar.push_back(t.coefficient);
        }
    const int m = static_cast<int>(rows_.size());
    const int n = static_cast<int>(columns_.size());
    const int ne = static_cast<int>(ar.size()) - 1;
    // One guarded call for the whole copy: the guard's set-up costs more than setting
    // one row's bounds.
    guarded("building a linear program", [&] {
        lp_ = glp_create_prob();
        generation_ = environmentGeneration;
        if (m > 0)
            glp_add_rows(lp_, m);
        if (n > 0)
            glp_add_cols(lp_, n);
        glp_load_matrix(lp_, ne, ia.data(), ja.data(), ar.data());
        for (int i = 0; i < m; ++i) {
            const Bounds b = rowBounds(i);
            glp_set_row_bnds(lp_, i + 1, b.type, b.lower, b.upper);
        }
        for (int j = 0; j < n; ++j) {
            const Bounds b = columnBounds(j);
            glp_set_col_bnds(lp_, j + 1, b.type, b.lower, b.upper);
        }
    });
}

GlpkModel::Bounds GlpkModel::rowBounds(int local) const {
    const int i = rows_[local];
    const LpRow& row = problem_.rows()[i];
    const double lower = active_.row[i] ? row.lower : -LP_INFINITY;
    const double upper = active_.row[i] ? row.upper : LP_INFINITY;
    return {boundType(lower, upper), finiteOrZero(lower), finiteOrZero(upper)};
}

GlpkModel::Bounds GlpkModel::columnBounds(int local) const {
    const int j = columns_[local];
    const LpVariable& v = problem_.variables()[j];
    const double lower = active_.bound[j] ? v.lower : -LP_INFINITY;
    const double upper = active_.bound[j] ? v.upper : LP_INFINITY;
    return {boundType(lower, upper), finiteOrZero(lower), finiteOrZero(upper)};
}

void GlpkModel::applyRowBounds(int local) {
    const Bounds b = rowBounds(local);
    guarded("setting row bounds",
            [&] { glp_set_row_bnds(lp_, local + 1, b.type, b.lower, b.upper); });
}

void GlpkModel::applyColumnBounds(int local) {
    const Bounds b = columnBounds(local);
    guarded("setting variable bounds",
            [&] { glp_set_col_bnds(lp_, local + 1, b.type, b.lower, b.upper); });
}

void GlpkModel::setActive(const LpMember& member, bool on) {
    if (member.kind == LpMember::Kind::Row) {
        if (rowLocal_[member.index] < 0 || bool(active_.row[member.index]) == on)
            return;
        active_.row[member.index] = on;
        applyRowBounds(rowLocal_[member.index]);
    } else {
        if (!bounded_[member.index] || bool(active_.bound[member.index]) == on)
            return;
        active_.bound[member.index] = on;
        applyColumnBounds(columnLocal_[member.index]);
    }
}

bool GlpkModel::isActive(const LpMember& member) const {
    return member.kind == LpMember::Kind::Row ? active_.row[member.index]
                                              : active_.bound[member.index];
}

std::vector<LpMember> GlpkModel::activeMembers() const {
    std::vector<LpMember> members;
    for (int j : columns_)
        if (active_.bound[j])
            members.push_back({LpMember::Kind::VariableBounds, j});
    for (int i : rows_)
        if (active_.row[i])
            members.push_back({LpMember::Kind::Row, i});
    return members;
}

int GlpkModel::runSimplex(int method, double boundTolerance) {
    glp_smcp parm;
    const int iterationLimit = 1000 + 20 * static_cast<int>(rows_.size() + columns_.size());
    const bool fresh = basisFresh_;
    basisFresh_ = false;
    int code = 0;
    int status = 0;
    guarded("solving a linear program", [&] {
        glp_init_smcp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        parm.meth = method;
        parm.presolve = GLP_OFF; // with presolve an infeasible program keeps no basis
        parm.tol_bnd = boundTolerance;
        parm.it_lim = iterationLimit;
        if (fresh)
            glp_adv_basis(lp_, 0);
        code = glp_simplex(lp_, &parm);
        status = glp_get_status(lp_);
    });
    ++solves_;
    if (code == 0 && hasVerdict(status))
        return status;

    // No verdict: once more from the standard basis, whose factor is the identity.
    guarded("solving a linear program", [&] {
        glp_std_basis(lp_);
        code = glp_simplex(lp_, &parm);
        status = glp_get_status(lp_);
    });
    ++solves_;
    if (code == 0 && hasVerdict(status))
        return status;
    failure_ = "the LP solver ended without a verdict (" + describeFailure(code, status) + ")";
    return 0;
}

void GlpkModel::readPoint() {
    point_.assign(problem_.variables().size(), 0.0);
    guarded("reading a solution", [&] {
        for (std::size_t j = 0; j < columns_.size(); ++j)
            point_[columns_[j]] = glp_get_col_prim(lp_, static_cast<int>(j) + 1);
    });
}

GlpkModel::Outcome GlpkModel::judgeFeasiblePoint() {
    readPoint();
    if (pointMeetsRows(problem_, active_, rows_, columns_, point_))
        return Outcome::Feasible;
    return judgeBasicSolution();
}

namespace {

// The value that a non-basic row or column holds in GLPK's basic solution.
double nonBasicValue(int status, double lower, double upper) {
    switch (status) {
    case GLP_NL:
    case GLP_NS:
        return lower;
    case GLP_NU:
        return upper;
    default: // GLP_NF: a free non-basic variable is 0
        return 0;
    }
}

} // namespace

GlpkModel::Outcome GlpkModel::judgeBasicSolution() {
    // GLPK's point in doubles carries the rounding of its factorisation. The basis it
    // stands on is recomputed in rationals: non-basic columns at their bounds, non-basic
    // rows at theirs, the basic columns from those equations.
    const int m = static_cast<int>(rows_.size());
    const int n = static_cast<int>(columns_.size());
    std::vector<int> rowStatus(m), columnStatus(n);
    guarded("reading a basis", [&] {
        for (int i = 0; i < m; ++i)
            rowStatus[i] = glp_get_row_stat(lp_, i + 1);
        for (int j = 0; j < n; ++j)
            columnStatus[j] = glp_get_col_stat(lp_, j + 1);
    });
    std::vector<char> known(n, 0);
    std::vector<mpq_class> local(n);
    for (int j = 0; j < n; ++j)
        if (columnStatus[j] != GLP_BS) {
            const Bounds b = columnBounds(j);
            local[j] = exactValue(nonBasicValue(columnStatus[j], b.lower, b.upper));
            known[j] = 1;
        }
    std::vector<BasisEquation> equations;
    for (int i = 0; i < m; ++i)
        if (rowStatus[i] != GLP_BS) {
            // The row's own numbers, where its doubles are only the nearest ones.
            const LpRow& row = problem_.rows()[rows_[i]];
            BasisEquation e;
            if (active_.row[rows_[i]] && rowStatus[i] != GLP_NF) // a free one is 0
                e.value = (rowStatus[i] == GLP_NU ? exactUpperBound(row) : exactLowerBound(row))
                              .value_or(mpq_class(0));
            e.terms.reserve(row.terms.size());
            for (std::size_t k = 0; k < row.terms.size(); ++k)
                e.terms.push_back({columnLocal_[row.terms[k].variable], exactCoefficient(row, k)});
            equations.push_back(std::move(e));
        }
    if (!solveBasisExactly(equations, known, local))
        return Outcome::Undecided;
    std::vector<mpq_class> exact(problem_.variables().size());
    for (int j = 0; j < n; ++j)
        exact[columns_[j]] = local[j];
    if (!rationalPointMeetsRows(problem_, active_, rows_, columns_, exact))
        return Outcome::Undecided;
    for (int j = 0; j < n; ++j)
        point_[columns_[j]] = local[j].get_d();
    return Outcome::Feasible;
}

GlpkModel::Outcome GlpkModel::judgeCertificate() {
    const int m = static_cast<int>(rows_.size());
    int k = 0;
    int stat = 0;
    guarded("reading an infeasibility certificate", [&] {
        k = glp_get_unbnd_ray(lp_);
        if (k > 0)
            stat = k <= m ? glp_get_row_stat(lp_, k) : glp_get_col_stat(lp_, k - m);
    });
    if (k <= 0 || stat != GLP_BS)
        return Outcome::Undecided;

    // Row of the simplex tableau: x_k = sum over non-basic j of a_j x_j. As a
    // combination of the row definitions r_i - A_i x = 0 it has the multiplier 1 on r_k
    // (when x_k is a row) and -a_i on every non-basic row r_i.
    std::vector<int> index(columns_.size() + 1);
    std::vector<double> value(columns_.size() + 1);
    int length = 0;
    guarded("reading an infeasibility certificate",
            [&] { length = glp_eval_tab_row(lp_, k, index.data(), value.data()); });
    std::vector<RowMultiplier> multipliers;
    if (k <= m)
        multipliers.push_back({rows_[k - 1], 1.0});
    for (int t = 1; t <= length; ++t)
        if (index[t] <= m)
            multipliers.push_back({rows_[index[t] - 1], -value[t]});

    CertificateCheck check = checkCertificate(problem_, active_, multipliers);
    if (!check.proven)
        return decideCertificateRows(check.support);
    support_ = std::move(check.support);
    return Outcome::Infeasible;
}

GlpkModel::Outcome GlpkModel::decideCertificateRows(const std::vector<LpMember>& used) {
    // A certificate that rounding spoilt mostly still names an infeasible part, far
    // smaller than the program: its rows, with the bounds of the variables they use.
    std::vector<int> rows;
    std::vector<char> seen(problem_.variables().size(), 0);
    std::vector<int> variables;
    for (const LpMember& m : used)
        if (m.kind == LpMember::Kind::Row && active_.row[m.index]) {
            rows.push_back(m.index);
            for (const LpTerm& t : problem_.rows()[m.index].terms)
                if (!seen[t.variable]) {
                    seen[t.variable] = 1;
                    variables.push_back(t.variable);
                }
        }
    if (rows.empty())
        return Outcome::Undecided;
    std::sort(variables.begin(), variables.end());
    ++solves_;
    if (::decideExactly(problem_, active_, rows, variables))
        return Outcome::Undecided;
    support_.clear();
    for (int j : variables)
        if (bounded_[j] && active_.bound[j])
            support_.push_back({LpMember::Kind::VariableBounds, j});
    for (int i : rows)
        support_.push_back({LpMember::Kind::Row, i});
    return Outcome::Infeasible;
}

GlpkModel::Outcome GlpkModel::judgeSimplexResult() {
    int status = 0;
    int ray = 0;
    guarded("reading a verdict", [&] {
        status = glp_get_status(lp_);
        ray = glp_get_unbnd_ray(lp_);
    });
    if (status != GLP_NOFEAS)
        return judgeFeasiblePoint();
    if (ray == 0) {
        // The primal simplex leaves no certificate; the dual simplex, warm from here,
        // finds one at once (with no objective every basis is dual feasible).
        const int dual = runSimplex(GLP_DUAL, kDefaultTolerance);
        if (dual == 0)
            return Outcome::Undecided;
        if (dual != GLP_NOFEAS)
            return judgeFeasiblePoint();
    }
    return judgeCertificate();
}

bool GlpkModel::decideExactly() {
    ++solves_;
    std::vector<int> rows;
    for (int i : rows_)
        if (active_.row[i])
            rows.push_back(i);
    std::vector<double> point;
    if (::decideExactly(problem_, active_, rows, columns_, &point)) {
        point_ = std::move(point);
        return true;
    }
    support_ = activeMembers();
    return false;
}

bool GlpkModel::solve() {
    support_.clear();
    point_.clear();
    if (rows_.empty()) {
        // Only bounds, each consistent on its own: any value within them will do.
        point_.assign(problem_.variables().size(), 0.0);
        for (int j : columns_)
            if (active_.bound[j])
                point_[j] = problem_.variables()[j].valueNearestZero();
        return true;
    }
    // GLPK without a verdict leaves the decision to exact arithmetic.
    if (runSimplex(method_ == LpMethod::Primal ? GLP_PRIMAL : GLP_DUAL, kDefaultTolerance) == 0)
        return decideExactly();
    Outcome outcome = judgeSimplexResult();
    // In doubt: the dual simplex again with a tight tolerance, then exact arithmetic
    // (also when the tight run fails, which a tight tolerance makes more likely).
    if (outcome == Outcome::Undecided && runSimplex(GLP_DUAL, kTightTolerance) != 0)
        outcome = judgeSimplexResult();
    if (outcome == Outcome::Undecided)
        return decideExactly();
    return outcome == Outcome::Feasible;
}

bool GlpkModel::solveUnchecked() {
    if (rows_.empty())
        return true;
    const int status =
        runSimplex(method_ == LpMethod::Primal ? GLP_PRIMAL : GLP_DUAL, kDefaultTolerance);
    if (status == 0)
        throw LpError(failure_);
    return status != GLP_NOFEAS;
}
