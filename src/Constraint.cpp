/*
 * Setting a bound also raises its flag, terms are copied into the list in call order, and printing
 * shows only the bounds whose flags are set.
 */
#include "Constraint.h"

// Both bounds start at 0 but unset, so a fresh constraint restricts nothing until a setter runs.
Constraint::Constraint() : lower(0.0), upper(0.0), haslower(false), hasupper(false) {}

void Constraint::set_lower(double value) {
    lower = value;
    haslower = true;
}

void Constraint::set_upper(double value) {
    upper = value;
    hasupper = true;
}

void Constraint::add_pv(ParaVariable* pv) {
    // Dereferences pv, so a null pointer must never be passed.
    pvlist.push_back(*pv);
}

std::ostream& operator<<(std::ostream& os, const Constraint& object) {
    os << "contraint:";
    os.flush();
    if (object.haslower) {
        os << object.lower << "<=";
        os.flush();
    }
    for (const ParaVariable& term : object.pvlist)
        os << term << " ";
    if (object.hasupper) {
        os << "<=" << object.upper;
        os.flush();
    }
    os << std::endl;
    os.flush();
    return os;
}
