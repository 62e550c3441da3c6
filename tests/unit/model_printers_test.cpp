/*
 * Pins the exact text that the stream operators of Variable, ParaVariable, Constraint, Changerate,
 * State and Transition write. Numbers use the default stream format, so 1e6 prints as "1e+06" and
 * 1.0000001 rounds to "1". The expected strings also fix the "contraint:" spelling, a blank after
 * each term and the line structure of locations and transitions. printed() runs any object through
 * its operator<<. Further tests check that Constraint keeps its own copy of a term and that every
 * operator returns the stream it was given.
 */
#include "Changerate.h"
#include "Constraint.h"
#include "ParaVariable.h"
#include "State.h"
#include "Transition.h"
#include "Variable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Comparing the whole output string catches changes to separators and line breaks as well as to
// numbers.
template <typename T> std::string printed(const T& object) {
    std::ostringstream os;
    os << object;
    return os.str();
}

struct TermCase {
    double parameter;
    const char* expected;
};

// gtest shows a failing parameter as, for example, "2 -> 2x" instead of raw bytes.
void PrintTo(const TermCase& c, std::ostream* os) {
    *os << c.parameter << " -> " << c.expected;
}

class TermPrinter : public ::testing::TestWithParam<TermCase> {};

TEST_P(TermPrinter, WritesCoefficientInDefaultStreamFormat) {
    Variable x("x", 0);
    // A coefficient of exactly 1 prints only the name and -1 only a minus sign; any other value is
    // printed before the name.
    ParaVariable term(&x, GetParam().parameter);
    EXPECT_EQ(printed(term), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(NumberFormats, TermPrinter,
                         ::testing::Values(TermCase{1.0, "x"}, TermCase{-1.0, "-x"},
                                           TermCase{2.0, "2x"}, TermCase{0.5, "0.5x"},
                                           TermCase{-0.5, "-0.5x"}, TermCase{100000.0, "100000x"},
                                           TermCase{1e6, "1e+06x"}, TermCase{1e-5, "1e-05x"},
                                           // not exactly 1, so the number is written (rounded)
                                           TermCase{1.0000001, "1x"}),
                         [](const ::testing::TestParamInfo<TermCase>& info) {
                             // The test names are built from the index, because the parameter
                             // values hold characters that cannot appear in a test name.
                             return "case" + std::to_string(info.index);
                         });

TEST(ConstraintPrinter, BothBoundsAroundTerms) {
    Variable x("x", 0), y("y", 1);
    Constraint c;
    ParaVariable px(&x, 1.0), py(&y, -2.0);
    c.add_pv(&px);
    c.add_pv(&py);
    c.set_lower(0);
    c.set_upper(10);
    // Terms are joined by a blank, not by "+", so -2 shows as " -2y". Each term is followed by a
    // blank, which is why one stands before "<=10".
    EXPECT_EQ(printed(c), "contraint:0<=x -2y <=10\n");
}

TEST(ConstraintPrinter, OneSidedAndEmptyForms) {
    Variable x("x", 0);
    ParaVariable px(&x, 1.0);

    Constraint lowerOnly;
    lowerOnly.add_pv(&px);
    lowerOnly.set_lower(3);
    EXPECT_EQ(printed(lowerOnly), "contraint:3<=x \n");

    Constraint upperOnly;
    upperOnly.add_pv(&px);
    upperOnly.set_upper(1e6);
    EXPECT_EQ(printed(upperOnly), "contraint:x <=1e+06\n");

    Constraint noTerms;
    noTerms.set_lower(1);
    noTerms.set_upper(2);
    // With no terms the two bounds print back to back.
    EXPECT_EQ(printed(noTerms), "contraint:1<=<=2\n");
}

TEST(Constraint, HoldsItsOwnCopyOfTermsAndLastBound) {
    Variable x("x", 0);
    ParaVariable px(&x, 1.0);
    Constraint reset;
    reset.add_pv(&px);
    reset.set_lower(3);
    reset.set_upper(3);
    px.parameter = 7.0; // the caller's term changes, the constraint's does not
    reset.set_lower(4);
    // x still prints with coefficient 1 after px changed to 7, which shows that the term was
    // copied by add_pv. Setting the lower bound to 4 kept the upper bound of 3, and the pair is
    // printed as is.
    EXPECT_EQ(printed(reset), "contraint:4<=x <=3\n");
    EXPECT_TRUE(reset.haslower);
}

TEST(OtherPrinters, ChangerateAndVariable) {
    Variable x("x", 0);
    // The variable name comes first, then the two numbers in constructor order, separated by ";".
    EXPECT_EQ(printed(Changerate(&x, 2, 2)), "x:2;2\n");
    EXPECT_EQ(printed(Changerate(&x, 0, 1000000)), "x:0;1e+06\n");
    EXPECT_EQ(printed(Changerate(&x, -1, 0.00001)), "x:-1;1e-05\n");
    // No separator stands between the name and "id:".
    EXPECT_EQ(printed(x), "name:xid:0\n");
}

TEST(StatePrinter, EmptyAndFullLocation) {
    State empty("l1");
    empty.ID = 3;
    // Each header has its own line even when nothing is listed under it.
    EXPECT_EQ(printed(empty), "Location Name:l1 ID:3\nInvariant:\nFlow Condition:\n");

    Variable x("x", 0);
    ParaVariable px(&x, 1.0);
    Constraint inv;
    inv.add_pv(&px);
    inv.set_upper(10);
    State full("on");
    full.ID = 0;
    full.addInvariant(inv);
    full.addFlow(Changerate(&x, 1, 2));
    EXPECT_EQ(printed(full),
              "Location Name:on ID:0\nInvariant:\ncontraint:x <=10\nFlow Condition:\nx:1;2\n");
}

TEST(TransitionPrinter, TargetFirstInConstructorAndEmptyLineAtEnd) {
    Transition t("l2", "go");
    EXPECT_EQ(t.to, "l2");
    EXPECT_EQ(t.label, "go");
    EXPECT_EQ(t.from, "");
    EXPECT_EQ(t.fromState, nullptr);
    t.from = "l1";
    t.ID = 4;
    // The constructor takes the target before the label, and from stays empty until it is set. The
    // block ends with an empty line.
    EXPECT_EQ(printed(t), "Transition Name:go ID:4\nfrom:l1 to:l2\nGuard:\nReset:\n\n");

    Variable x("x", 0);
    ParaVariable px(&x, 1.0);
    Constraint reset;
    reset.add_pv(&px);
    reset.set_lower(3);
    reset.set_upper(3);
    t.addReset(reset);
    t.addGuard(reset);
    EXPECT_EQ(printed(t), "Transition Name:go ID:4\nfrom:l1 to:l2\nGuard:\ncontraint:3<=x <=3\n"
                          "Reset:\ncontraint:3<=x <=3\n\n");
}

TEST(Printers, ReturnTheGivenStream) {
    Variable x("x", 0);
    std::ostringstream os;
    // Equal addresses show that each operator hands back the same stream, so writes can be
    // chained.
    EXPECT_EQ(&(os << x), &os);
    EXPECT_EQ(&(os << ParaVariable(&x, 2)), &os);
    EXPECT_EQ(&(os << Constraint()), &os);
    EXPECT_EQ(&(os << Changerate(&x, 1, 1)), &os);
    EXPECT_EQ(&(os << State("s")), &os);
    EXPECT_EQ(&(os << Transition("a", "b")), &os);
}

} // namespace
