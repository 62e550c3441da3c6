/*
 * Builds a location from its name and collects its invariants and flows. It prints the location as
 * a name line followed by invariant and flow sections.
 */
#include "State.h"

State::State(std::string name) : name(std::move(name)), ID(-1), isInitial(false) {}

void State::addInvariant(Constraint con) {
    invariantList.push_back(std::move(con));
}

void State::addFlow(Changerate cr) {
    flowList.push_back(cr);
}

// The state is taken by value, so each print copies its lists.
std::ostream& operator<<(std::ostream& os, State object) {
    os << "Location Name:" << object.name << " ID:" << object.ID << std::endl;
    os << "Invariant:" << std::endl;
    for (const Constraint& c : object.invariantList)
        os << c;
    os << "Flow Condition:" << std::endl;
    for (const Changerate& f : object.flowList)
        os << f;
    return os;
}
