#include "aig.h"

#include <algorithm>
#include <stdexcept>

std::uint32_t Aig::new_node(Kind kind, std::size_t index) {
    nodes_.push_back({kind, index});
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

Aig::Lit Aig::input() {
    std::uint32_t node = new_node(Kind::Input, inputs_.size());
    inputs_.push_back(node);
    return 2 * node;
}

Aig::Lit Aig::latch(bool init) {
    std::uint32_t node = new_node(Kind::Latch, latches_.size());
    latches_.push_back({node});
    // A latch starting at true stores the complement of its value.
    return 2 * node + (init ? 1 : 0);
}

void Aig::set_next(Lit latch_value, Lit next) {
    const Node& n = nodes_.at(latch_value / 2);
    if (n.kind != Kind::Latch)
        throw std::logic_error("set_next on a literal that is no latch");
    LatchInfo& l = latches_[n.index];
    if (l.next_set)
        throw std::logic_error("latch given two next values");
    // The literal is the stored bit, complemented when its low bit is set; the stored
    // bit's next value carries the same complement.
    l.next = (latch_value & 1u) ? negate(next) : next;
    l.next_set = true;
}

Aig::Lit Aig::conj(Lit a, Lit b) {
    if (a > b)
        std::swap(a, b);
    if (a == False || a == negate(b))
        return False;
    if (a == True || a == b)
        return b;
    auto it = hashed_.find({a, b});
    if (it != hashed_.end())
        return it->second;
    std::uint32_t node = new_node(Kind::Gate, gates_.size());
    gates_.push_back({node, a, b});
    Lit lit = 2 * node;
    hashed_[{a, b}] = lit;
    return lit;
}

namespace {

void put_delta(std::string& out, std::uint32_t x) {
    while (x & ~0x7fu) {
        out.push_back(static_cast<char>((x & 0x7f) | 0x80));
        x >>= 7;
    }
    out.push_back(static_cast<char>(x));
}

} // namespace

std::string Aig::write_binary() const {
    // Binary AIGER numbers inputs 1..I, latches I+1..I+L, gates after them, and wants
    // every gate's operands below the gate itself. Gates are created after their
    // operands, so keeping their creation order keeps that property.
    std::vector<std::uint32_t> number(nodes_.size(), 0);
    std::uint32_t next = 1;
    for (std::uint32_t node : inputs_)
        number[node] = next++;
    for (const LatchInfo& l : latches_)
        number[l.node] = next++;
    for (const Gate& g : gates_)
        number[g.node] = next++;
    auto renumber = [&](Lit lit) { return 2 * number[lit / 2] + (lit & 1u); };

    std::string out = "aig " + std::to_string(next - 1) + " " + std::to_string(inputs_.size()) +
                      " " + std::to_string(latches_.size()) + " " +
                      std::to_string(outputs_.size()) + " " + std::to_string(gates_.size()) + "\n";
    for (const LatchInfo& l : latches_) {
        if (!l.next_set)
            throw std::logic_error("latch without a next value");
        out += std::to_string(renumber(l.next)) + "\n";
    }
    for (Lit o : outputs_)
        out += std::to_string(renumber(o)) + "\n";
    for (const Gate& g : gates_) {
        std::uint32_t lhs = 2 * number[g.node];
        std::uint32_t r0 = renumber(g.left), r1 = renumber(g.right);
        if (r0 < r1)
            std::swap(r0, r1);
        put_delta(out, lhs - r0);
        put_delta(out, r0 - r1);
    }
    return out;
}
