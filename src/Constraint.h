#ifndef VELKOR_CONSTRAINT_H
#define VELKOR_CONSTRAINT_H

#include "ParaVariable.h"

#include <list>
#include <ostream>

// lower <= sum of the terms in pvlist <= upper. A bound counts only while its flag is
// set; with neither flag set the constraint restricts nothing. No order between the
// bounds is enforced here: the linear program of a path reports a contradiction.
//
// A reset x' := c is held as the single term 1*x with both bounds c.
class Constraint {
public:
    std::list<ParaVariable> pvlist; // the terms, in the order written
    double lower;                   // meaningful only while haslower is set
    double upper;                   // meaningful only while hasupper is set
    bool haslower;
    bool hasupper;

    Constraint();
    void set_lower(double value);
    void set_upper(double value);
    // Appends a copy of *pv; pv stays the caller's.
    void add_pv(ParaVariable* pv);
};

// "contraint:" [lower "<="] each term followed by a blank ["<=" upper], one line.
std::ostream& operator<<(std::ostream& os, const Constraint& object);

#endif
