#ifndef VELKOR_PARAVARIABLE_H
#define VELKOR_PARAVARIABLE_H

#include "Variable.h"

#include <ostream>

// One term of a linear expression: parameter * var. var does not own the variable; it
// points at the variable's single element in the automaton's variableList, so two
// terms refer to the same variable exactly when their pointers are equal.
class ParaVariable {
public:
    Variable* var;    // the term's variable (not owned)
    double parameter; // the coefficient

    ParaVariable(Variable* variable, double parameter);
};

// The coefficient (nothing for exactly 1, "-" for exactly -1) followed at once by the
// variable's name; no line end.
std::ostream& operator<<(std::ostream& os, const ParaVariable& object);

#endif
