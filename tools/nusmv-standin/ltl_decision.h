#ifndef VELKOR_NUSMV_STANDIN_LTL_DECISION_H
#define VELKOR_NUSMV_STANDIN_LTL_DECISION_H

#include "smv_model.h"

// Decides the model's property !((G !(stretch 1))&...&(F target)).
//
// It is false exactly when some infinite run of the location graph from the initial
// location visits the target and never shows a forbidden stretch at consecutive steps.
// Every location of the model has a successor, so every finite run goes on for ever.
//
// The search runs over the product of the location graph with the Aho-Corasick automaton
// of the stretches: a node is a location together with the matcher's state after it. A
// state other than the start already fixes its location, so there are at most
// (locations + total stretch length) nodes, and each is expanded once along the edges of
// its location.
bool property_holds(const SmvModel& model);

#endif
