/*
 * Reads the one-hot SMV model into a OneHotModel by tokens, so spacing and line breaks are free.
 * tokenize splits the text into names and punctuation, each with its line, and closes the list
 * with an End token. Parser walks the tokens in a fixed section order: VAR declarations, an
 * LTLSPEC of stretches and one (F ...) target, INVAR groups, ASSIGN init values, then TRANS rules
 * up to the end. Every later reference resolves through index_, which the declarations fill.
 * Faults throw ModelError with the line of the offending token.
 */
#include "onehot_model.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// line is where the token begins; no token spans a line break.
struct Token {
    enum Kind { Name, Punct, End } kind;
    std::string text;
    int line;
};

// Characters that end a name; every other visible character may stand in one, since the
// model reader of velkor allows names such as $x, ?y or "z~.
bool is_delimiter(char c) {
    // '=', '-', '<', '>' and ',' end a name but form no token alone, so "a=b" yields the name a
    // and then fails on '='.
    static const std::string delimiters = "()&|!;:=-<>,";
    return std::isspace(static_cast<unsigned char>(c)) || delimiters.find(c) != std::string::npos;
}

std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Only '\n' counts a line; other blanks such as tabs or '\r' are skipped.
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (text.compare(i, 2, ":=") == 0 || text.compare(i, 2, "->") == 0) {
            tokens.push_back({Token::Punct, text.substr(i, 2), line});
            i += 2;
        } else if (std::string("()&|!;:").find(c) != std::string::npos) {
            tokens.push_back({Token::Punct, std::string(1, c), line});
            ++i;
        } else if (!is_delimiter(c) && std::isprint(static_cast<unsigned char>(c))) {
            std::size_t start = i;
            while (i < text.size() && !is_delimiter(text[i]) &&
                   std::isprint(static_cast<unsigned char>(text[i])))
                ++i;
            tokens.push_back({Token::Name, text.substr(start, i - start), line});
        } else {
            throw ModelError(line, "unexpected character '" + std::string(1, c) + "'");
        }
    }
    // Carries the last line, so errors at the end of the file still report one.
    tokens.push_back({Token::End, "", line});
    return tokens;
}

class Parser {
public:
    explicit Parser(const std::string& text) : tokens_(tokenize(text)) {}

    OneHotModel parse() {
        expect("MODULE");
        expect("main");
        expect("VAR");
        // A declaration is recognised as a name followed by ':', so the loop ends at LTLSPEC,
        // which is followed by '!'.
        while (peek().kind == Token::Name && at(":", 1))
            declaration();
        if (model_.vars.empty())
            fail("expected a variable declaration");
        ltl_property();
        expect("INVAR");
        invariant();
        expect("ASSIGN");
        // Every variable must then get exactly one init value; the default is only a placeholder
        // until the check below.
        model_.init.assign(model_.vars.size(), false);
        std::vector<bool> assigned(model_.vars.size(), false);
        while (at("init") && at("(", 1))
            init_assignment(assigned);
        for (std::size_t v = 0; v < assigned.size(); ++v)
            if (!assigned[v])
                fail("variable " + model_.vars[v] + " has no init value");
        while (at("TRANS"))
            trans_rule();
        if (peek().kind != Token::End)
            fail("expected TRANS or the end of the file");
        return model_;
    }

private:
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    OneHotModel model_;
    std::map<std::string, int> index_;

    const Token& peek(std::size_t ahead = 0) const {
        // Looking past the end yields the final End token, which tokenize always appends.
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    // The words of the subset are recognised by where they stand, not reserved: velkor
    // writes location names unchanged, and a location may well be called init or X.
    bool at(const std::string& text, std::size_t ahead = 0) const {
        // End never matches any word, so the parser cannot step past it.
        return peek(ahead).kind != Token::End && peek(ahead).text == text;
    }

    [[noreturn]] void fail(const std::string& what) const {
        const Token& t = peek();
        std::string found = t.kind == Token::End ? "the end of the file" : "'" + t.text + "'";
        throw ModelError(t.line, what + ", found " + found);
    }

    void expect(const std::string& text) {
        if (!at(text))
            fail("expected '" + text + "'");
        ++pos_;
    }

    bool accept(const std::string& text) {
        if (!at(text))
            return false;
        ++pos_;
        return true;
    }

    // A declared variable's index.
    int variable() {
        const Token& t = peek();
        if (t.kind != Token::Name)
            fail("expected a variable name");
        auto it = index_.find(t.text);
        if (it == index_.end())
            throw ModelError(t.line, "undeclared variable " + t.text);
        ++pos_;
        return it->second;
    }

    void declaration() {
        const Token& t = peek();
        if (index_.count(t.text))
            throw ModelError(t.line, "variable " + t.text + " declared twice");
        index_[t.text] = static_cast<int>(model_.vars.size());
        model_.vars.push_back(t.text);
        ++pos_;
        expect(":");
        expect("boolean");
        expect(";");
    }

    // The LTL property !( item & item & ... ), each item a stretch (G !(...)) or the goal (F t).
    void ltl_property() {
        expect("LTLSPEC");
        expect("!");
        expect("(");
        // Items may come in any order. For example, "!((G !(a&X b))&(F t))" gives one stretch and
        // target t.
        do {
            expect("(");
            if (at("G") && at("!", 1)) {
                expect("G");
                expect("!");
                expect("(");
                model_.stretches.push_back(stretch());
                expect(")");
            } else if (accept("F")) {
                // The line is taken before variable() advances past the name.
                int line = peek().line;
                // A negative target marks that no (F ...) has been read yet; the check after the
                // loop relies on the same mark.
                if (model_.target >= 0)
                    throw ModelError(line, "the LTLSPEC has more than one (F ...)");
                model_.target = variable();
            } else {
                fail("expected G or F");
            }
            expect(")");
        } while (accept("&"));
        if (model_.target < 0)
            fail("the LTLSPEC has no (F ...)");
        expect(")");
    }

    // Each term is "X " as often as its offset, then a name; the last word of a term is
    // its name, so a location called X needs no special care.
    OneHotModel::Stretch stretch() {
        OneHotModel::Stretch terms;
        do {
            int offset = 0;
            // X is counted as an operator only when a name follows: "X X b" gives offset 2 and
            // variable b, while "X" before '&' or ')' is the variable X.
            while (at("X") && peek(1).kind == Token::Name) {
                ++pos_;
                ++offset;
            }
            terms.push_back({offset, variable()});
        } while (accept("&"));
        return terms;
    }

    // Groups are joined by '|', each a parenthesised '&'-list; "(a&!b)|(!a&b)" gives two groups.
    void invariant() {
        do {
            expect("(");
            OneHotModel::Group group;
            do {
                // '!' applies only to the single variable right after it.
                bool negated = accept("!");
                group.push_back({variable(), negated});
            } while (accept("&"));
            expect(")");
            model_.invariant.push_back(group);
        } while (accept("|"));
    }

    void init_assignment(std::vector<bool>& assigned) {
        expect("init");
        expect("(");
        // Taken before variable() so the duplicate error reports the variable's own line.
        int line = peek().line;
        int v = variable();
        if (assigned[v])
            throw ModelError(line, "variable " + model_.vars[v] + " has two init values");
        assigned[v] = true;
        expect(")");
        expect(":=");
        if (accept("TRUE"))
            model_.init[v] = true;
        else if (accept("FALSE"))
            model_.init[v] = false;
        else
            fail("expected TRUE or FALSE");
        expect(";");
    }

    // TRANS v -> next(a)   or   TRANS v -> (next(a)|next(b)|...);   the semicolon is
    // optional in both forms.
    void trans_rule() {
        expect("TRANS");
        OneHotModel::TransRule rule;
        rule.var = variable();
        expect("->");
        // Without the parenthesis only one next(...) is read, so "TRANS a -> next(b)|next(c)"
        // stops at '|' and parse() then fails there.
        bool grouped = accept("(");
        do {
            expect("next");
            expect("(");
            rule.next.push_back(variable());
            expect(")");
        } while (grouped && accept("|"));
        if (grouped)
            expect(")");
        accept(";");
        model_.trans.push_back(rule);
    }
};

} // namespace

OneHotModel parse_onehot_model(const std::string& text) {
    return Parser(text).parse();
}
