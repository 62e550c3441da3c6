#ifndef VELKOR_SMVTOAIG_AIG_H
#define VELKOR_SMVTOAIG_AIG_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A sequential and-inverter graph under construction.
//
// A literal is 2*node + negation, node 0 being the constant false, as in the AIGER
// format. AND nodes are hashed structurally and simplified against constants and
// complements, so equal sub-terms are shared. Latches may start at true: such a latch is
// stored complemented, which keeps the written file within plain AIGER, where every
// latch starts at false. write_binary() renumbers the nodes into the order the binary
// format demands (inputs, latches, gates), which the construction order need not follow.
class Aig {
public:
    using Lit = std::uint32_t;
    static constexpr Lit False = 0;
    static constexpr Lit True = 1;
    static Lit negate(Lit a) { return a ^ 1u; }

    Lit input();
    // A latch whose value starts at `init`; returns the literal of its current value.
    // Its next value must be given once with set_next before writing.
    Lit latch(bool init);
    void set_next(Lit latch_value, Lit next);

    Lit conj(Lit a, Lit b);
    Lit disj(Lit a, Lit b) { return negate(conj(negate(a), negate(b))); }
    Lit equal(Lit a, Lit b) { return disj(conj(a, b), conj(negate(a), negate(b))); }
    Lit mux(Lit select, Lit then, Lit otherwise) {
        return disj(conj(select, then), conj(negate(select), otherwise));
    }

    void output(Lit a) { outputs_.push_back(a); }

    // The whole circuit in binary AIGER ("aig M I L O A").
    std::string write_binary() const;

private:
    enum class Kind { Input, Latch, Gate };
    struct Node {
        Kind kind;
        std::size_t index; // position in inputs_, latches_ or gates_
    };
    struct LatchInfo {
        std::uint32_t node;
        Lit next = False; // next value of the stored bit

        bool next_set = false;
    };
    struct Gate {
        std::uint32_t node;
        Lit left, right;
    };

    std::vector<Node> nodes_{{Kind::Input, 0}}; // node 0: the constant, never looked at
    std::vector<std::uint32_t> inputs_;
    std::vector<LatchInfo> latches_;
    std::vector<Gate> gates_;
    std::vector<Lit> outputs_;
    std::map<std::pair<Lit, Lit>, Lit> hashed_;

    std::uint32_t new_node(Kind kind, std::size_t index);
};

#endif
