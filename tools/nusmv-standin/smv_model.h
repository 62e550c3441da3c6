#ifndef VELKOR_NUSMV_STANDIN_SMV_MODEL_H
#define VELKOR_NUSMV_STANDIN_SMV_MODEL_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// A location graph with one property, read from an SMV model file of the one shape
// that velkor's proof step writes:
//
//   MODULE main / VAR / one "<loc>  : boolean;" per location / "state :{s_<loc>,...};" /
//   "LTLSPEC !(" then "(G !(l0&X l1&X X l2))&" per forbidden stretch, then "(F <target>))" /
//   "INVAR " tying each value of state to its own boolean / ASSIGN / init(state) /
//   next(state) := case, one "state = s_<loc>: s_<succ>;" or "{s_<succ>,...};" line per
//   location / "TRUE : state;" / "esac;" as the last bytes of the file.
//
// Locations are numbered 0..n-1 in declaration order; every index below is such a number.
// Everything outside this shape, down to a blank or a line break, is rejected, and so are
// names declared twice and names that are not declared locations.
struct SmvModel {
    std::vector<std::string> locations;
    std::size_t initial = 0;
    std::vector<std::vector<std::size_t>> successors; // per location, in the order written
    std::vector<std::vector<std::size_t>> stretches;  // each never to occur at consecutive steps
    std::size_t target = 0;
    std::string property; // the text after "LTLSPEC ", as written
};

// A file outside the accepted shape: what() tells the 1-based line and column (in bytes)
// and what was expected there, as "<line>:<column>: <text>".
class SmvSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

SmvModel parse_smv_model(const std::string& text);

#endif
