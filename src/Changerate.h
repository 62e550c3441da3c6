#ifndef VELKOR_CHANGERATE_H
#define VELKOR_CHANGERATE_H

#include "Variable.h"

#include <ostream>

// While the automaton stays in the location holding this flow, the derivative of var
// lies in [lvalue, rvalue]. A single rate c is stored as [c, c]. No order between the
// two values is enforced.
class Changerate {
public:
    Variable* var; // not owned; points into the automaton's variableList
    double lvalue; // the lowest rate
    double rvalue; // the highest rate

    Changerate(Variable* var, double lvalue, double rvalue);
};

// name ":" lvalue ";" rvalue, one line.
std::ostream& operator<<(std::ostream& os, Changerate object);

#endif
