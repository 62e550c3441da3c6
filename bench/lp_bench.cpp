// Cost of the path check's LP layer on random path programs of 10, 100 and 1000
// positions: microseconds per feasible check, per infeasible check with its
// irreducible subset, LP solves per subset, and each against one cold solve of the
// same program (a fresh GLPK copy, one simplex run, no checking). Programs with a row
// that cannot be met on its own ("on sight") need no solve for their verdict; they are
// listed apart, and their cold solve leaves that row out. After each size: how often the
// exact solver had to decide (where GLPK's answer could not be certified) and its cost.
//
//   lp_bench [programs per size]

#include "LinearProgram.h"
#include "verification_test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The best of a few runs, in microseconds: the least disturbed by the machine.
template <typename Run> double microseconds(Run&& run) {
    double best = 1e300;
    for (int rep = 0; rep < 3; ++rep) {
        const auto start = Clock::now();
        run();
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Path programs with no span, so that the subset search cannot narrow by position.
LpProblem withoutSpans(const LpProblem& p) {
    LpProblem r;
    for (const LpVariable& v : p.variables())
        r.addVariable(v.name, v.lower, v.upper);
    for (LpRow row : p.rows()) {
        row.span = {};
        r.addRow(row);
    }
    return r;
}

int stretchLength(const LpProblem& p, const std::vector<LpMember>& subset) {
    const LpSpan s = lptest::spanOf(p, subset);
    return s.last - s.first + 1;
}

// Whether some row or bound of the program cannot be met on its own, so that no solve
// is needed for the verdict (the check then only narrows and names the member).
bool infeasibleOnSight(const LpProblem& p) {
    for (const LpVariable& v : p.variables())
        if (!(v.lower <= v.upper) || v.lower == LP_INFINITY || v.upper == -LP_INFINITY)
            return true;
    for (const LpRow& r : p.rows())
        if (!(r.lower <= r.upper) || r.lower == LP_INFINITY || r.upper == -LP_INFINITY ||
            (r.terms.empty() && (r.lower > 0 || r.upper < 0)))
            return true;
    return false;
}

struct Sample {
    double check, cold;
    int solves;
    int stretch;
    int solvesNoSpans, stretchNoSpans;
};

void report(const char* kind, int positions, const std::vector<Sample>& samples, bool subset) {
    if (samples.empty())
        return;
    std::vector<double> check, cold, ratio, solves, stretch, solvesNoSpans, stretchNoSpans;
    for (const Sample& s : samples) {
        check.push_back(s.check);
        cold.push_back(s.cold);
        ratio.push_back(s.check / s.cold);
        solves.push_back(s.solves);
        stretch.push_back(s.stretch);
        solvesNoSpans.push_back(s.solvesNoSpans);
        stretchNoSpans.push_back(s.stretchNoSpans);
    }
    std::printf("%-10s %5d %4zu %10.1f %10.1f %7.2f %7.2f", kind, positions, samples.size(),
                median(check), median(cold), median(ratio),
                *std::max_element(ratio.begin(), ratio.end()));
    if (subset)
        std::printf(" %6.1f %4.0f %6.1f | %6.1f %6.1f", median(solves),
                    *std::max_element(solves.begin(), solves.end()), median(stretch),
                    median(solvesNoSpans), median(stretchNoSpans));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const int programs = argc > 1 ? std::atoi(argv[1]) : 40;
    std::mt19937 rng(7);
    std::printf("kind       posit    n  check(us)   cold(us)  ratio  maxrat  solves  max "
                "stretch | no-span: solves stretch\n");
    for (int positions : {10, 100, 1000}) {
        const LpExactStatistics before = lpExactStatistics();
        int checks = 0;
        std::vector<Sample> feasible, infeasible, onSight;
        int attempts = 0;
        while ((feasible.size() < static_cast<std::size_t>(programs) ||
                infeasible.size() < static_cast<std::size_t>(programs)) &&
               ++attempts < 100 * programs) {
            const bool wantFeasible =
                feasible.size() < static_cast<std::size_t>(programs) &&
                (infeasible.size() >= static_cast<std::size_t>(programs) || attempts % 2 == 0);
            const int perturbations = wantFeasible ? 0 : 1 + static_cast<int>(rng() % 3);
            lptest::RandomPath rp = lptest::randomPath(rng, positions, 2, perturbations);
            LpProblem program;
            Verification encoder;
            if (encoder.pathEncode(program, &rp.model->automaton(), rp.path.data(),
                                   static_cast<int>(rp.path.size())) != 0)
                return 1;
            LpOutcome outcome;
            Sample s{};
            s.check = microseconds([&] { outcome = checkFeasibility(program, LpMethod::Dual); });
            checks += 3;
            if (outcome.feasible != wantFeasible)
                continue;
            if (!wantFeasible && infeasibleOnSight(program) &&
                onSight.size() >= static_cast<std::size_t>(programs))
                continue;
            s.cold = microseconds([&] { solveOnce(program, LpMethod::Dual); });
            if (outcome.feasible) {
                feasible.push_back(s);
                continue;
            }
            s.solves = outcome.solves;
            s.stretch = stretchLength(program, outcome.subset);
            const LpProblem plain = withoutSpans(program);
            const LpOutcome noSpans = checkFeasibility(plain, LpMethod::Dual);
            ++checks;
            s.solvesNoSpans = noSpans.solves;
            s.stretchNoSpans = stretchLength(program, noSpans.subset);
            (infeasibleOnSight(program) ? onSight : infeasible).push_back(s);
        }
        report("feasible", positions, feasible, false);
        report("infeasible", positions, infeasible, true);
        report("on sight", positions, onSight, true);
        const LpExactStatistics after = lpExactStatistics();
        const long calls = after.calls - before.calls;
        std::printf("exact      %5d %4d checks, %ld exact solves, %.1f us per exact solve\n",
                    positions, checks, calls,
                    calls > 0 ? 1e6 * (after.seconds - before.seconds) / calls : 0.0);
    }
    return 0;
}
