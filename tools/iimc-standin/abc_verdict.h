#ifndef VELKOR_IIMC_CHECK_ABC_VERDICT_H
#define VELKOR_IIMC_CHECK_ABC_VERDICT_H

#include <string>

// What berkeley-abc's "pdr" concluded about a circuit with one output.
enum class AbcVerdict {
    Proved,   // the output can never be 1
    Asserted, // some run drives the output to 1
    Unknown,  // no verdict, or contradictory ones: abc failed or gave up
};

// Reads abc's whole console output. A verdict counts only as a line of its own:
// "Property proved." or "Output 0 of miter ... was asserted in frame N.". Exactly one
// kind must be present; anything else is Unknown.
AbcVerdict read_abc_verdict(const std::string& output);

// Checks the header of a binary AIGER file: "aig M I L O A", optionally followed by the
// counts of bad states, constraints, justice and fairness properties, which must be 0,
// with exactly one output. Returns an empty string when it fits, else what is wrong.
std::string check_aiger_header(const std::string& contents);

#endif
