// libFuzzer harness of the model reader: every input is read as a model file.
//
// Build and run (from the repository root):
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_FUZZ=ON \
//         -DVELKOR_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target reader_fuzzer
//   cp -r tests/fuzz/corpus /tmp/reader-corpus
//   build-fuzz/tests/fuzz/reader_fuzzer -dict=tests/fuzz/model.dict -close_fd_mask=3 \
//         -max_total_time=900 /tmp/reader-corpus
//
// The reader's test hooks keep the process alive: the bounded check is replaced by a
// check of what the reader promises the engine about an accepted automaton, and the
// endings that would stop the process make yyparse return. Any broken promise aborts,
// which libFuzzer reports like a crash.

#include "Automaton.h"
#include "reader.h"
#include "settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// What the engine relies on: variable ids are the positions 0..n-1, every term and flow
// names a variable of this automaton, every location has a flow for every variable,
// everything is numbered and wired, and the target ID names the target location.
void inspect(Automaton* automaton, int, int target_id) {
    require(automaton != nullptr && automaton == aut);
    std::set<const Variable*> variables;
    int position = 0;
    for (const Variable& v : automaton->variableList) {
        require(v.id == position++);
        variables.insert(&v);
    }
    auto check_constraints = [&](const std::list<Constraint>& constraints) {
        for (const Constraint& c : constraints)
            for (const ParaVariable& term : c.pvlist)
                require(variables.count(term.var) == 1);
    };
    for (const State& s : automaton->stateList) {
        require(s.ID >= 0);
        check_constraints(s.invariantList);
        for (const Changerate& f : s.flowList)
            require(variables.count(f.var) == 1);
        for (const Variable& v : automaton->variableList) {
            bool has_flow = false;
            for (const Changerate& f : s.flowList)
                has_flow = has_flow || f.var->name == v.name;
            require(has_flow);
        }
    }
    for (const Transition& t : automaton->transitionList) {
        require(t.fromState != nullptr && t.toState != nullptr && t.ID >= 0);
        check_constraints(t.guardList);
        check_constraints(t.resetList);
        for (const Constraint& r : t.resetList)
            require(r.haslower && r.hasupper && r.lower == r.upper && r.pvlist.size() <= 1);
    }
    require(automaton->initialState != nullptr && automaton->initialState->ID == 0);
    State* location = automaton->searchState(target_id);
    require(location != nullptr && location->name == target);
}

void keep_running(int status) {
    require(status == 0);
}

} // namespace

// The harness is built without the engine, and reader_check_hook stands in for the check
// whenever the reader would start one.
void run_bounded_check(Automaton*, int, int) {
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reader_check_hook = inspect;
    reader_end_hook = keep_running;
    debug = true; // the listing of every accepted automaton is printed too
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader_reset_for_tests();
    FILE* model = size == 0 ? std::fopen("/dev/null", "r")
                            : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (model == nullptr)
        return 0;
    yyin = model;
    int result = yyparse();
    require(result >= 0 && result <= 2);
    std::fclose(model);
    yyin = nullptr;
    return 0;
}
