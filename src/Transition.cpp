/*
 * Builds a transition from its target's name and its label, and collects guards and resets. It
 * prints them as labelled sections closed by an empty line.
 */
#include "Transition.h"

// An ID of -1 and null location pointers mark a transition that is not yet numbered or wired.
Transition::Transition(std::string to, std::string label)
    : ID(-1), label(std::move(label)), fromState(nullptr), toState(nullptr), to(std::move(to)) {}

void Transition::addGuard(Constraint& constr) {
    // push_back copies the constraint, so the caller's object stays unchanged.
    guardList.push_back(constr);
}

void Transition::addReset(Constraint& constr) {
    resetList.push_back(constr);
}

std::ostream& operator<<(std::ostream& os, Transition object) {
    os << "Transition Name:" << object.label << " ID:" << object.ID << std::endl;
    os << "from:" << object.from << " to:" << object.to << std::endl;
    os << "Guard:" << std::endl;
    for (const Constraint& c : object.guardList)
        os << c;
    os << "Reset:" << std::endl;
    for (const Constraint& c : object.resetList)
        os << c;
    os << std::endl;
    return os;
}
