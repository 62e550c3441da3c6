#ifndef VELKOR_STATE_H
#define VELKOR_STATE_H

#include "Changerate.h"
#include "Constraint.h"

#include <list>
#include <ostream>
#include <string>

class Transition;

// One location. ID and nextTrans are filled by Automaton::initial; before that ID is -1
// and nextTrans is empty.
class State {
public:
    std::string name;
    int ID;                              // number in the ID space, see Automaton
    std::list<Transition*> nextTrans;    // outgoing transitions, in transitionList order
    std::list<Constraint> invariantList; // every constraint holds during a stay
    std::list<Changerate> flowList;      // the rate intervals of the location
    bool isInitial;

    explicit State(std::string name);
    void addInvariant(Constraint con);
    void addFlow(Changerate cr);
};

// The name line, "Invariant:" with one line per invariant, "Flow Condition:" with one
// line per flow.
std::ostream& operator<<(std::ostream& os, State object);

#endif
