#ifndef VELKOR_SMVTOAIG_ONEHOT_MODEL_H
#define VELKOR_SMVTOAIG_ONEHOT_MODEL_H

#include <stdexcept>
#include <string>
#include <vector>

// The discrete skeleton that velkor-iimc writes as a one-hot SMV module, read back into
// plain data. Every variable is a boolean; all references are indices into `vars`.
//
// Meaning of a model: a run is an infinite sequence of states s0 s1 ... (a state gives
// every variable a value) such that s0 takes the init values, every state satisfies the
// invariant, and every pair of consecutive states satisfies every TRANS rule. The
// LTL property says that no run both reaches the target and avoids every stretch.
struct OneHotModel {
    struct Literal {
        int var;
        bool negated;
    };
    // One conjunction of the invariant; the invariant is the disjunction of all groups.
    using Group = std::vector<Literal>;
    // "v -> (next(a)|next(b))": when v holds, one of the listed variables holds next.
    struct TransRule {
        int var;
        std::vector<int> next;
    };
    // One term of a stretch: `var` holds `offset` steps after the stretch begins.
    struct StretchTerm {
        int offset;
        int var;
    };
    // G !(t0 & X t1 & ...): the terms never all hold together.
    using Stretch = std::vector<StretchTerm>;

    std::vector<std::string> vars; // in declaration order
    std::vector<bool> init;        // one value per variable
    std::vector<Group> invariant;
    std::vector<TransRule> trans;
    std::vector<Stretch> stretches; // in the order of the LTL property
    int target = -1;                // the variable of the (F t) conjunct
};

// A fault in the model text, with the line where it was found.
class ModelError : public std::runtime_error {
public:
    ModelError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Reads exactly the subset that velkor-iimc writes: MODULE main, VAR with boolean
// declarations, one LTL property !(stretches & (F t)), one INVAR in disjunctive form,
// ASSIGN with one init per variable, TRANS rules with or without a closing semicolon.
// Anything else throws ModelError naming the line and what was expected.
OneHotModel parse_onehot_model(const std::string& text);

#endif
