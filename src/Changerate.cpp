/*
 * Builds a rate interval for one variable and prints it as its name, lowest rate and highest rate.
 */
#include "Changerate.h"

Changerate::Changerate(Variable* var, double lvalue, double rvalue)
    : var(var), lvalue(lvalue), rvalue(rvalue) {}

std::ostream& operator<<(std::ostream& os, Changerate object) {
    os << object.var->name << ":" << object.lvalue << ";" << object.rvalue << std::endl;
    return os;
}
