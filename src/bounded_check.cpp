// The reader's one way into the engine: the bounded check of the automaton just read.
#include "BoundedVerification.h"
#include "reader.h"

namespace {

// Like the automaton, the check is never destroyed: its proof back end keeps pointers
// into the automaton until the process ends.
BoundedVerification* check = nullptr;

} // namespace

void run_bounded_check(Automaton* automaton, int bound, int target_id) {
    check = new BoundedVerification(automaton, bound, target_id);
    check->analyze();
}
