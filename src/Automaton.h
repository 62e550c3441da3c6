#ifndef VELKOR_AUTOMATON_H
#define VELKOR_AUTOMATON_H

#include "State.h"
#include "Transition.h"
#include "Variable.h"

#include <list>
#include <map>
#include <string>

// One linear hybrid automaton.
//
// The model reader fills the three lists and then calls initial() once, which makes
// the ID space: the initial location is 0, the other locations follow from 1 in list
// order, and the transitions continue after the last location in list order. With n
// locations and m transitions the location IDs are 0..n-1 and the transition IDs
// n..n+m-1. initial() also wires every transition to its locations and fills the maps.
//
// The lists own their elements and are never changed after initial(), so every pointer
// into them (maps, nextTrans, fromState, toState, term and flow variables) stays valid.
// Lookups never add a map entry; of two entries under one key the first stays.
class Automaton {
public:
    std::string automatonName;
    State* initialState; // null until initial() meets a location marked initial
    std::list<State> stateList;
    std::list<Transition> transitionList;
    std::list<Variable> variableList;
    std::map<int, State*> stateMap;
    std::map<int, Transition*> transitionMap;
    std::map<std::string, State*> stateStrMap;
    std::map<std::string, Transition*> transitionStrMap;
    std::map<int, std::string> nameMap;

    explicit Automaton(std::string name);

    // Numbers and wires the automaton. False when a transition's target names no
    // location (its successors stay unnumbered) or no location is initial.
    bool initial();
    // The debug listing, on standard output.
    void print();

    State* searchState(int stateID);
    Transition* searchTransition(int transID);
    // The location's name or the transition's label; empty for an ID outside the space.
    std::string getNodeName(int i);
    State* searchState(std::string name);
    Transition* searchTransition(std::string name);
    // The first outgoing transition of location `from` that leads to location `to`.
    Transition* searchTransitionByState(int from, int to);
};

#endif
