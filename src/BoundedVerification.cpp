#include "BoundedVerification.h"

#include "TransitionChoices.h"
#include "settings.h"

#include <cassert>
#include <climits>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <new>

std::vector<std::vector<int>>* boundedVerificationClauseLog = nullptr;

namespace {

Minisat::Lit positive(int variable) {
    return Minisat::mkLit(variable, false);
}
Minisat::Lit negative(int variable) {
    return Minisat::mkLit(variable, true);
}

// Every clause reaches the solver through here, so that tests can see it as written.
void handOver(Minisat::Solver& solver, const Minisat::vec<Minisat::Lit>& clause) {
    if (boundedVerificationClauseLog != nullptr) {
        std::vector<int> codes;
        for (int i = 0; i < clause.size(); ++i)
            codes.push_back(Minisat::toInt(clause[i]));
        boundedVerificationClauseLog->push_back(codes);
    }
    solver.addClause(clause);
}

// Fills `clause` (whose memory is reused from clause to clause) and hands it over.
void handOver(Minisat::Solver& solver, Minisat::vec<Minisat::Lit>& clause,
              std::initializer_list<Minisat::Lit> literals) {
    clause.clear();
    for (Minisat::Lit p : literals)
        clause.push(p);
    handOver(solver, clause);
}

} // namespace

BoundedVerification::BoundedVerification(Automaton* aut, int bound, int target)
    : automaton(aut), bound(bound), traversedPath(nullptr), call_lp(0), target(target),
      stNum(static_cast<int>(aut->stateList.size())),
      solver(std::make_unique<Minisat::Solver>()),
      LTL_proof(aut, target) {}

int BoundedVerification::getCall_lp() {
    return call_lp;
}
int BoundedVerification::getBound() {
    return bound;
}
std::string BoundedVerification::getReachPath() {
    return reachPath;
}

int BoundedVerification::encode(int stateID, int loop) {
    return stateID + loop * stNum + 1;
}

void BoundedVerification::decode(int code, int* array) {
    array[0] = (code - 1) / stNum;
    array[1] = (code - 1) % stNum;
}

void BoundedVerification::encodeGraph() {
    const int lastVariable = (bound + 1) * stNum;
    for (int v = 0; v <= lastVariable; ++v)
        solver->newVar();

    Minisat::vec<Minisat::Lit> clause;

    // Step 0: the initial location only.
    for (const State& s : automaton->stateList)
        handOver(*solver, clause,
                 {s.isInitial ? positive(encode(s.ID, 0)) : negative(encode(s.ID, 0))});

    // At most one location per step, pairwise.
    for (int k = 0; k <= bound; ++k)
        for (auto s = automaton->stateList.begin(); s != automaton->stateList.end(); ++s)
            for (auto other = std::next(s); other != automaton->stateList.end(); ++other)
                handOver(*solver, clause,
                         {negative(encode(s->ID, k)), negative(encode(other->ID, k))});

    // Successors: one literal per outgoing transition, a transition to the location itself
    // included. The target and a location without transitions stay where they are. At the
    // first step the initial location's own loops are left out: its stay is not modelled
    // and the transition that leaves it resets every variable, so such a loop changes
    // nothing that follows, and a path without it is as good and one step shorter.
    for (const State& s : automaton->stateList) {
        std::vector<int> successors, firstStepSuccessors;
        if (s.ID != target)
            for (const Transition* t : s.nextTrans) {
                successors.push_back(t->toState->ID);
                if (t->toState != &s)
                    firstStepSuccessors.push_back(t->toState->ID);
            }
        for (int k = 1; k <= bound; ++k) {
            const std::vector<int>& next =
                k == 1 && s.isInitial ? firstStepSuccessors : successors;
            if (next.empty()) {
                handOver(*solver, clause,
                         {negative(encode(s.ID, k - 1)), positive(encode(s.ID, k))});
                continue;
            }
            clause.clear();
            clause.push(negative(encode(s.ID, k - 1)));
            for (int location : next)
                clause.push(positive(encode(location, k)));
            handOver(*solver, clause);
        }
    }

    // The target at some step.
    clause.clear();
    for (int k = 0; k <= bound; ++k)
        clause.push(positive(encode(target, k)));
    handOver(*solver, clause);
}

bool BoundedVerification::staysPut(int location) {
    const State* s = automaton->searchState(location);
    return location == target || s == nullptr || s->nextTrans.empty();
}

int BoundedVerification::getPathArrayFromNode(int* traversedPath, int* path) {
    int runs = 0;
    for (int k = 0; k <= bound; ++k) {
        // Repeated steps are one stay only where the unrolling forces them: in the target
        // and in a location without transitions. Elsewhere each step took a transition,
        // a loop back to the same location included, and is a path position of its own.
        if (k > 0 && traversedPath[k] == traversedPath[k - 1] && staysPut(traversedPath[k]))
            continue;
        if (runs >= 1)
            path[2 * runs - 1] =
                automaton->searchTransitionByState(traversedPath[k - 1], traversedPath[k])->ID;
        path[2 * runs] = traversedPath[k];
        ++runs;
    }
    return 2 * runs - 1;
}

std::string BoundedVerification::getPathByArray(int* traversePath, int step) {
    std::string text = automaton->getNodeName(traversePath[0]);
    for (int i = 1; i < step; ++i)
        text += "^" + automaton->getNodeName(traversePath[i]);
    return text;
}

void BoundedVerification::addConstraint(int* patharray, int step) {
    (void)step;
    const int first = pathStart;
    const int last = pathEnd;
    const int count = last - first + 1;

    if (debug)
        std::cout << "IIS Path:" << getPathByArray(patharray + 2 * first, 2 * count - 1)
                  << std::endl;

    std::vector<int> locations;
    for (int p = first; p <= last; ++p)
        locations.push_back(patharray[2 * p]);
    if (proof)
        LTL_proof.add_IIS_path(locations.data(), count);

    Minisat::vec<Minisat::Lit> clause;
    for (int shift = 0; shift <= bound + 1 - count; ++shift) {
        clause.clear();
        for (int j = 0; j < count; ++j)
            clause.push(negative(encode(locations[j], shift + j)));
        handOver(*solver, clause);
    }
}

std::vector<TransitionChoices::Narrowing>
BoundedVerification::narrowings(const TransitionChoices& choices,
                                std::unique_ptr<AlternativeRows>& alternatives, const int* path,
                                int length) {
    std::vector<TransitionChoices::Narrowing> narrowed;
    const std::vector<int> pairs = choices.openPairsIn(pathStart, pathEnd);
    if (pairs.empty())
        return narrowed;
    if (!alternatives)
        alternatives = std::make_unique<AlternativeRows>(*automaton, path, length);
    std::vector<LpRow> atPair;
    for (int k : pairs) {
        atPair.clear();
        for (const LpRow& row : stepRows())
            if (row.span.last == k)
                atPair.push_back(row);
        narrowed.push_back({k, alternatives->optionsGiving(k, choices.options(k), atPair)});
    }
    return narrowed;
}

bool BoundedVerification::noLaterInitialLocation(const int* path, int length) const {
    for (int i = 2; i < length; i += 2)
        if (path[i] == path[0])
            return false;
    return true;
}

int BoundedVerification::SatTraverse() {
    std::vector<int> path(2 * bound + 1);
    std::vector<int> steps(bound + 1);
    const int lastVariable = (bound + 1) * stNum;
    const Minisat::lbool isTrue(true);
    // Failed choices of transitions, kept from path to path by their stretches.
    LearnedFailures learned;

    for (int depth = 0; depth <= bound; ++depth) {
        if (asyn_interrupt)
            return 1;
        for (;;) {
            if (!solver->simplify())
                return 1;
            if (!solver->solve(positive(encode(target, depth))))
                break;

            // Every model puts the automaton in exactly one location per step, so the
            // scan of a step's variables stops at the first true one.
            int stepAndLocation[2];
            for (int first = 1; first <= lastVariable; first += stNum)
                for (int v = first; v < first + stNum; ++v) {
                    if (solver->model[v] != isTrue)
                        continue;
                    decode(v, stepAndLocation);
                    steps[stepAndLocation[0]] = stepAndLocation[1];
                    break;
                }
            const int length = getPathArrayFromNode(steps.data(), path.data());
            // What is learned about transition choices relies on this (TransitionChoices).
            assert(noLaterInitialLocation(path.data(), length) &&
                   "a shorter path from step 0 was decided before");

            // Every choice of transitions between the path's locations, until one is
            // feasible or the failures, learned here or on earlier paths, rule out every
            // one.
            TransitionChoices choices(*automaton, path.data(), length, &learned);
            // What the alternatives give, built at the first failure that needs it.
            std::unique_ptr<AlternativeRows> alternatives;
            keepStepRows(choices.hasOpenPairs());
            for (bool more = choices.hasChoice(); more;) {
                choices.apply(path.data());
                if (debug)
                    std::cout << "checking:" << getPathByArray(path.data(), length) << std::endl;
                const int answer = CheckTheProblem(automaton, path.data(), length);
                ++call_lp;
                if (answer == 0) {
                    reachPath = getPathByArray(path.data(), length);
                    return 0;
                }
                if (answer != 1)
                    return 2;
                // Blocking needs a stretch within the path; without one the same path
                // would come back for ever.
                if (pathStart < 0 || pathStart > pathEnd || pathEnd > (length - 1) / 2) {
                    std::cerr << "Error: the path check found no stretch of the infeasible path "
                              << getPathByArray(path.data(), length) << " to exclude" << std::endl;
                    return 2;
                }
                more = choices.failedOn(pathStart, pathEnd,
                                        narrowings(choices, alternatives, path.data(), length));
            }
            // The failures rule out every choice on the block's locations; it is shown
            // with the transitions the search wrote.
            pathStart = choices.blockFirst();
            pathEnd = choices.blockLast();
            choices.applyFirst(path.data());
            addConstraint(path.data(), length);
            // The clause at the stretch's own start step excludes the model just read,
            // as long as the model reached each of the stretch's locations by a step of
            // its own. Were it not excluded, the solver would offer it again for ever.
            for (int p = pathStart; p <= pathEnd; ++p)
                if (steps[p] != path[2 * p]) {
                    std::cerr << "Error: the search cannot exclude the path "
                              << getPathByArray(path.data(), length) << std::endl;
                    return 2;
                }
        }
    }
    return 1;
}

namespace {

// Whether the unrolling of `bound` steps over `locations` locations can be built at all;
// says why not on the error stream. Step variables and literal codes are ints.
bool unrollingPossible(int bound, int locations, int target) {
    if (target < 0 || target >= locations) {
        std::cerr << "Error: the target (ID " << target << ") is not a location" << std::endl;
        return false;
    }
    if (bound < 0) {
        std::cerr << "Error: the step bound " << bound << " is negative" << std::endl;
        return false;
    }
    const long long largestCode = 2 * (static_cast<long long>(bound) + 1) * locations + 1;
    if (largestCode > INT_MAX) {
        std::cerr << "Error: the step bound " << bound << " is too large for " << locations
                  << " locations" << std::endl;
        return false;
    }
    return true;
}

} // namespace

bool BoundedVerification::analyze() {
    int result = 2;
    if (unrollingPossible(bound, stNum, target)) {
        try {
            encodeGraph();
            result = SatTraverse();
        } catch (const std::bad_alloc&) {
            std::cerr << "Error: out of memory in the bounded check" << std::endl;
        } catch (const Minisat::OutOfMemoryException&) {
            std::cerr << "Error: out of memory in the bounded check" << std::endl;
        }
    }

    // Nothing needs the unrolling once the search is over, and the proof step may need
    // its memory.
    solver.reset();

    const std::string name = automaton->getNodeName(target);
    if (result == 0)
        std::cout << name << " is reachable\npath:" << reachPath << '\n';
    else if (result == 1)
        std::cout << name << " is not reachable under the given bound\n";
    else
        std::cout << "error!\n";
    std::cout << "LP solver: GLPK\n"
              << "Solving algorithm: " << getAlgorithm() << '\n'
              << "Total calls: " << call_lp << std::endl;

    if (!proof)
        return true;
    try {
        if (LTL_proof.proof())
            std::cout << "The target location is not reachable in general!" << std::endl;
    } catch (const std::bad_alloc&) {
        std::cerr << "Error: out of memory in the proof step" << std::endl;
    }
    return true;
}
