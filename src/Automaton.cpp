#include "Automaton.h"

#include <iostream>
#include <unordered_map>
#include <vector>

Automaton::Automaton(std::string name) : automatonName(std::move(name)), initialState(nullptr) {}

bool Automaton::initial() {
    // Transitions are matched to locations by name. Indexing them by source and target
    // name first keeps this linear in the size of the model; the result is the same as
    // testing every transition against every location: each location's nextTrans follows
    // transitionList order, and of two locations sharing a name the later one ends up as
    // fromState / toState.
    std::unordered_map<std::string, std::vector<Transition*>> bySource, byTarget;
    for (Transition& t : transitionList) {
        bySource[t.from].push_back(&t);
        byTarget[t.to].push_back(&t);
    }

    int counter = 1;
    for (State& s : stateList) {
        if (s.isInitial) {
            initialState = &s;
            s.ID = 0;
        } else {
            s.ID = counter++;
        }
        // emplace never replaces an entry already present: the first one stays
        stateMap.emplace(s.ID, &s);
        stateStrMap.emplace(s.name, &s);
        nameMap.emplace(s.ID, s.name);
        if (auto out = bySource.find(s.name); out != bySource.end()) {
            for (Transition* t : out->second) {
                s.nextTrans.push_back(t);
                t->fromState = &s;
            }
        }
        if (auto in = byTarget.find(s.name); in != byTarget.end()) {
            for (Transition* t : in->second)
                t->toState = &s;
        }
    }
    for (Transition& t : transitionList) {
        t.ID = counter;
        transitionMap.emplace(t.ID, &t);
        transitionStrMap.emplace(t.label, &t);
        nameMap.emplace(t.ID, t.label);
        if (t.toState == nullptr)
            return false;
        ++counter;
    }
    return initialState != nullptr;
}

void Automaton::print() {
    std::cout << "*****************Automaton Information*********************\n";
    std::cout << "Automaton:" << automatonName << std::endl;
    for (const Variable& v : variableList)
        std::cout << "variable:" << v.name << std::endl;
    for (const State& s : stateList)
        std::cout << s << std::endl;
    for (const Transition& t : transitionList)
        std::cout << t << std::endl;
}

State* Automaton::searchState(int stateID) {
    auto it = stateMap.find(stateID);
    return it == stateMap.end() ? nullptr : it->second;
}

Transition* Automaton::searchTransition(int transID) {
    auto it = transitionMap.find(transID);
    return it == transitionMap.end() ? nullptr : it->second;
}

std::string Automaton::getNodeName(int i) {
    auto it = nameMap.find(i);
    return it == nameMap.end() ? std::string() : it->second;
}

State* Automaton::searchState(std::string name) {
    auto it = stateStrMap.find(name);
    return it == stateStrMap.end() ? nullptr : it->second;
}

Transition* Automaton::searchTransition(std::string name) {
    auto it = transitionStrMap.find(name);
    return it == transitionStrMap.end() ? nullptr : it->second;
}

Transition* Automaton::searchTransitionByState(int from, int to) {
    State* source = searchState(from);
    if (source == nullptr)
        return nullptr;
    for (Transition* t : source->nextTrans)
        if (t->toState != nullptr && t->toState->ID == to)
            return t;
    return nullptr;
}
