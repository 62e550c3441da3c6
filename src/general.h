#ifndef VELKOR_GENERAL_H
#define VELKOR_GENERAL_H

#include <cstdint>
#include <string>

// Level-gated console messages and small text helpers. Everything goes to standard
// output, one flushed line at a time.

// Writes s when VERBOSE_LEVEL >= level, indented by message_prefix(level). A level of
// 3999 or less makes it a heading: an empty line above, a rule of dashes below.
void message(std::uint32_t level, std::string s);
// Two blanks for each halving of level/1000 above 1.
std::string message_prefix(std::uint32_t l);

std::string int2string(int i);       // as printf "%i"
std::string double2string(double d); // as printf "%g"

// "ERROR: " s, then the line being parsed; the process goes on.
void throw_error(std::string s);
// "WARNING: " s, then waits for a key.
void throw_warning(std::string s);
void pause_key();

// Progress dots, 50 to a line; silent unless VERBOSE_LEVEL & 10.
void progress_dot();
void progress_dot_end();

// Greatest common divisor by Euclid's recursion; num1 must not be 0.
int gcd(int num1, int num2);

// The part of str before the first c (all of str when c is empty or absent).
std::string string_before(const std::string& str, const std::string& c);
// The part of str after the first c; empty when c is empty or absent.
std::string string_after(const std::string& str, const std::string& c);

#endif
