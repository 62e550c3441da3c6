/*
 * Reads an SMV model written in one fixed byte-for-byte layout into an SmvModel, and throws
 * SmvSyntaxError with a line and column for anything else. Reader keeps a byte position in the
 * text and matches exact literals, line breaks and names. ModelParser drives it through the
 * sections in a fixed order: declarations, state values, LTL property, invariant and assignments.
 * Each section consumes its own trailing line break. The declarations fill the name-to-index map
 * that every later section uses to resolve names, so they must be read first.
 */
#include "smv_model.h"

#include <unordered_map>

namespace {

bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$' || c == '?' ||
           c == '"';
}

// Digits and '~' may follow the first character but cannot begin a name, and a double quote can
// only begin one.
bool is_name_part(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '?' || c == '~';
}

// A cursor over the file that knows its line and column and reports what it expected.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    std::size_t position() const { return pos_; }
    bool at_end() const { return pos_ == text_.size(); }
    // compare clamps the length at the end of the text, so a literal that runs past the end
    // compares unequal instead of throwing; pos_ never passes text_.size().
    bool at(const std::string& literal) const {
        return text_.compare(pos_, literal.size(), literal) == 0;
    }

    [[noreturn]] void fail(const std::string& what) const { fail_at(pos_, what); }
    [[noreturn]] void fail_at(std::size_t position, const std::string& what) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < position; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw SmvSyntaxError(std::to_string(line) + ":" + std::to_string(column) + ": " + what);
    }

    void expect(const std::string& literal) {
        if (!at(literal))
            fail("expected \"" + literal + "\"");
        pos_ += literal.size();
    }
    void line_break() {
        if (!at("\n"))
            fail("expected a line break");
        ++pos_;
    }
    // Takes the longest run of name characters, so "a  : boolean;" yields "a" and leaves the
    // blanks.
    std::string name() {
        if (at_end() || !is_name_start(text_[pos_]))
            fail("expected a name");
        const std::size_t start = pos_++;
        while (!at_end() && is_name_part(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }
    std::string text_between(std::size_t from, std::size_t to) const {
        return text_.substr(from, to - from);
    }

private:
    // Only a reference: the string given to the constructor must outlive the Reader.
    const std::string& text_;
    std::size_t pos_ = 0;
};

class ModelParser {
public:
    explicit ModelParser(const std::string& text) : in_(text) {}

    SmvModel parse() {
        in_.expect("MODULE main");
        in_.line_break();
        in_.expect("VAR");
        in_.line_break();
        declarations();
        state_values();
        ltl_property();
        invariant();
        assignments();
        return model_;
    }

private:
    // "<loc>  : boolean;" lines up to the declaration of state.
    void declarations() {
        // The loop stops only at the state declaration, so any other line, or the end of the text,
        // fails inside name() or expect().
        while (!in_.at("state :{")) {
            const std::size_t start = in_.position();
            const std::string name = in_.name();
            if (index_.count(name) != 0)
                in_.fail_at(start, "location " + name + " is declared twice");
            index_.emplace(name, model_.locations.size());
            model_.locations.push_back(name);
            in_.expect("  : boolean;");
            in_.line_break();
        }
        // Sized here so that assignments() can fill successors by location index.
        model_.successors.resize(model_.locations.size());
    }

    // "state :{s_<loc>,...};" naming every location once, in declaration order.
    void state_values() {
        in_.expect("state :{");
        // The values must follow declaration order exactly, each location once, with no reordering
        // allowed.
        for (std::size_t i = 0; i < model_.locations.size(); ++i) {
            if (i > 0)
                in_.expect(",");
            value_of(i);
        }
        // Checked after the loop because, with no declarations, the loop reads nothing and would
        // otherwise accept "state :{};".
        if (model_.locations.empty())
            in_.fail("expected a location declared as \"<name>  : boolean;\"");
        in_.expect("};");
        in_.line_break();
    }

    // "LTLSPEC !(" stretch formulas each followed by "&", then "(F <target>))".
    void ltl_property() {
        in_.expect("LTLSPEC ");
        // Recorded before "!(" so that property keeps the whole formula after "LTLSPEC ".
        const std::size_t start = in_.position();
        in_.expect("!(");
        // Zero stretches are allowed; a stretch is recognised only by its exact opening.
        while (in_.at("(G !("))
            stretch();
        in_.expect("(F ");
        model_.target = location();
        in_.expect("))");
        model_.property = in_.text_between(start, in_.position());
        in_.line_break();
    }

    // "(G !(l0&X l1&X X l2))&": the k-th location under exactly k next-operators.
    void stretch() {
        in_.expect("(G !(");
        std::vector<std::size_t> locations;
        // Trace of "(G !(a&X b&X X c))&": k=0 reads a, k=1 reads one "X " then b, k=2 reads two
        // then c, and no "&" follows, so the loop ends.
        for (std::size_t k = 0;; ++k) {
            for (std::size_t x = 0; x < k; ++x)
                in_.expect("X ");
            // An extra "X " would otherwise be read as a location named X.
            if (in_.at("X "))
                in_.fail("expected a location under " + std::to_string(k) + " X operators");
            locations.push_back(location());
            if (!in_.at("&"))
                break;
            in_.expect("&");
        }
        in_.expect("))&");
        model_.stretches.push_back(locations);
    }

    // "INVAR ((state=s_<S>)-><literals>)&...": in each value of state its own boolean
    // holds and every other one does not.
    void invariant() {
        // For locations a and b the expected text is "((state=s_a)->a&!b)&((state=s_b)->!a&b)":
        // every location appears in each clause, negated unless it is the clause's own.
        in_.expect("INVAR ");
        const std::size_t n = model_.locations.size();
        for (std::size_t s = 0; s < n; ++s) {
            if (s > 0)
                in_.expect("&");
            in_.expect("((state=");
            value_of(s);
            in_.expect(")->");
            for (std::size_t o = 0; o < n; ++o) {
                if (o > 0)
                    in_.expect("&");
                if (o != s)
                    in_.expect("!");
                else if (in_.at("!"))
                    in_.fail("expected " + model_.locations[o] + " without \"!\"");
                expect_location(o);
            }
            in_.expect(")");
        }
        in_.line_break();
    }

    void assignments() {
        in_.expect("ASSIGN");
        in_.line_break();
        in_.expect("init(state) := ");
        // The initial value may be any declared location.
        model_.initial = value();
        in_.expect(";");
        in_.line_break();
        in_.expect("next(state) :=");
        in_.line_break();
        in_.expect("case");
        in_.line_break();
        // There is one case line per location in declaration order; successors keep the written
        // order, and duplicates are kept.
        for (std::size_t s = 0; s < model_.locations.size(); ++s) {
            in_.expect("state = ");
            value_of(s);
            in_.expect(": ");
            std::vector<std::size_t>& next = model_.successors[s];
            // The braced form needs at least one value, because value() runs before any comma is
            // looked for.
            if (in_.at("{")) {
                in_.expect("{");
                next.push_back(value());
                while (in_.at(",")) {
                    in_.expect(",");
                    next.push_back(value());
                }
                in_.expect("}");
            } else {
                next.push_back(value());
            }
            in_.expect(";");
            in_.line_break();
        }
        in_.expect("TRUE : state;");
        in_.line_break();
        in_.expect("esac;");
        // Nothing may follow "esac;", not even a line break.
        if (!in_.at_end())
            in_.fail("expected the end of the file after \"esac;\"");
    }

    // A declared location's name.
    std::size_t location() {
        const std::size_t start = in_.position();
        const std::string name = in_.name();
        const auto found = index_.find(name);
        if (found == index_.end())
            in_.fail_at(start, name + " is not a declared location");
        return found->second;
    }
    void expect_location(std::size_t i) {
        const std::size_t start = in_.position();
        // at() only checks that the text begins with the name; location() then reads the full
        // name, so when "a" is expected, "ab" is rejected.
        if (!in_.at(model_.locations[i]) || location() != i)
            in_.fail_at(start, "expected " + model_.locations[i]);
    }
    // "s_<loc>" for a declared location.
    std::size_t value() {
        in_.expect("s_");
        return location();
    }
    // "s_<loc>" for the i-th location.
    void value_of(std::size_t i) {
        // Checked as one literal first, so a wrong value is reported at its "s_" rather than
        // inside the name.
        if (!in_.at("s_" + model_.locations[i]))
            in_.fail("expected s_" + model_.locations[i]);
        in_.expect("s_");
        expect_location(i);
    }

    Reader in_;
    SmvModel model_;
    // Maps each declared name to its declaration index.
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace

SmvModel parse_smv_model(const std::string& text) {
    return ModelParser(text).parse();
}
