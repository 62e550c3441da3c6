/*
 * Prints one term of a linear expression, with the coefficient written only when it differs from
 * exactly 1 and -1.
 */
#include "ParaVariable.h"

ParaVariable::ParaVariable(Variable* variable, double parameter)
    : var(variable), parameter(parameter) {}

std::ostream& operator<<(std::ostream& os, const ParaVariable& object) {
    // The comparison is exact, so 0.9999 still prints as a coefficient.
    if (object.parameter == 1.0) {
        // a unit coefficient is implied
    } else if (object.parameter == -1.0) {
        os << "-";
    } else {
        os << object.parameter;
    }
    os << object.var->name;
    os.flush();
    return os;
}
