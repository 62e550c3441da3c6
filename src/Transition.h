#ifndef VELKOR_TRANSITION_H
#define VELKOR_TRANSITION_H

#include "Constraint.h"

#include <list>
#include <ostream>
#include <string>

class State;

// One discrete step between two locations. The model reader sets from and to by name;
// Automaton::initial gives the ID and wires fromState and toState (null before).
class Transition {
public:
    int ID;                          // number in the ID space; -1 until numbered
    std::string label;               // the synchronisation label, also the step's name
    State* fromState;                // source location (not owned)
    State* toState;                  // target location (not owned)
    std::string from;                // source location's name
    std::string to;                  // target location's name
    std::list<Constraint> guardList; // every constraint must hold to take the step
    std::list<Constraint> resetList; // one constraint per reset

    // Note the order: the target's name first, then the label.
    Transition(std::string to, std::string label);
    void addGuard(Constraint& constr);
    void addReset(Constraint& constr);
};

// The name line, the "from:" line, "Guard:" with the guards, "Reset:" with the resets,
// and an empty line.
std::ostream& operator<<(std::ostream& os, Transition object);

#endif
