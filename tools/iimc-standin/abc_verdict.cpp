/*
 * Turns berkeley-abc's console text into a verdict, and checks that a circuit's binary AIGER
 * header has exactly one output and no extra sections. Both are plain string scans with no shared
 * state.
 */
#include "abc_verdict.h"

#include <sstream>
#include <vector>

namespace {

bool starts_with(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool is_number(const std::string& s) {
    // At most nine digits, so the std::stol call in check_aiger_header cannot overflow a long.
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

AbcVerdict read_abc_verdict(const std::string& output) {
    bool proved = false, asserted = false;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (starts_with(line, "Property proved."))
            proved = true;
        else if (starts_with(line, "Output 0 of miter ") &&
                 line.find(" was asserted in frame ") != std::string::npos)
            asserted = true;
    }
    // Both kinds of line present, or neither, give Unknown.
    if (proved == asserted)
        return AbcVerdict::Unknown;
    return proved ? AbcVerdict::Proved : AbcVerdict::Asserted;
}

std::string check_aiger_header(const std::string& contents) {
    if (contents.empty())
        return "the file is empty";
    std::size_t end = contents.find('\n');
    if (end == std::string::npos)
        return "the file has no header line";
    // Only the first line is parsed; the binary body after it is never read here.
    std::istringstream header(contents.substr(0, end));
    std::string word;
    header >> word;
    if (word == "aag")
        return "the file is ASCII AIGER; binary AIGER (\"aig\") is expected";
    if (word != "aig")
        return "the file is not binary AIGER (no \"aig\" header)";
    std::vector<long> counts;
    while (header >> word) {
        if (!is_number(word))
            return "the header holds \"" + word + "\" where a count belongs";
        counts.push_back(std::stol(word));
    }
    // Five counts M I L O A, plus up to four optional ones. For example, "aig 3 1 1 1 1" gives 5
    // counts.
    if (counts.size() < 5 || counts.size() > 9)
        return "the header does not hold the counts M I L O A";
    // Index 3 is O, the output count.
    if (counts[3] != 1)
        return "the circuit has " + std::to_string(counts[3]) + " outputs; exactly one is expected";
    // Indices 5 to 8 are the bad-state, constraint, justice and fairness counts.
    for (std::size_t k = 5; k < counts.size(); ++k)
        if (counts[k] != 0)
            return "the circuit has bad-state, constraint, justice or fairness sections, "
                   "which are not supported";
    return "";
}
