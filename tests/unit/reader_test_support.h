#ifndef VELKOR_READER_TEST_SUPPORT_H
#define VELKOR_READER_TEST_SUPPORT_H

// Runs the model reader on a text inside the test process. The reader's test hooks
// replace the bounded check (the automaton and the target's ID are recorded instead)
// and the two endings that would stop the process (the status is recorded and yyparse
// returns). Standard output and the error stream are captured.

#include "Automaton.h"
#include "parser.hpp"
#include "reader.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace reader_test {

struct ReadResult {
    int parse_result = -1;          // what yyparse answered
    bool ended = false;             // the reader would have ended the process...
    int end_status = -1;            // ...with this status
    bool checked = false;           // the check would have run...
    Automaton* checked_automaton{}; // ...on this automaton,
    int bound = -1;                 // with this step bound
    int target_id = -1;             // and this target ID
    std::string out;                // standard output
    std::string err;                // error stream
};

inline ReadResult& current() {
    static ReadResult result;
    return result;
}

inline void record_check(Automaton* automaton, int bound, int target_id) {
    current().checked = true;
    current().checked_automaton = automaton;
    current().bound = bound;
    current().target_id = target_id;
}

inline void record_end(int status) {
    current().ended = true;
    current().end_status = status;
}

// A read-only stream holding exactly the given bytes (zero bytes included).
inline FILE* stream_of(const std::string& text) {
    FILE* f = std::tmpfile();
    if (f == nullptr)
        return nullptr;
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

// Reads one model file text. The automata built stay valid until the next call.
inline ReadResult read_model(const std::string& text, bool with_debug = false) {
    reader_reset_for_tests();
    reader_check_hook = record_check;
    reader_end_hook = record_end;
    current() = ReadResult();
    const int saved_bound = inputbound;
    debug = with_debug;
    inputbound = 7;
    FILE* f = stream_of(text);
    EXPECT_NE(f, nullptr);
    yyin = f;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    current().parse_result = yyparse();
    current().out = testing::internal::GetCapturedStdout();
    current().err = testing::internal::GetCapturedStderr();
    std::fclose(f);
    yyin = nullptr;
    debug = false;
    inputbound = saved_bound;
    reader_check_hook = nullptr;
    reader_end_hook = nullptr;
    return current();
}

struct Token {
    int code;
    std::string text; // of numbers and names
    unsigned line;    // line_number right after the token was scanned
};

// Scans the whole text; the reports of the scanner are left in *out.
inline std::vector<Token> scan(const std::string& text, std::string* out) {
    reader_reset_for_tests();
    FILE* f = stream_of(text);
    yyin = f;
    std::vector<Token> tokens;
    testing::internal::CaptureStdout();
    for (int code = yylex(); code != 0; code = yylex()) {
        Token t{code, "", line_number};
        if (code == INT || code == IDENT) {
            t.text = yylval.mystring;
            std::free(yylval.mystring);
        }
        tokens.push_back(t);
    }
    *out = testing::internal::GetCapturedStdout();
    std::fclose(f);
    yyin = nullptr;
    return tokens;
}

// A two-location model whose first location's invariant and flows and whose first
// transition's guard and resets can be replaced. One part per line: 1 "automaton A",
// 2 the var declaration (x, y), 3 synclabs, 4 location l1, 5 its transition, 6 location
// l2, 7 its transition, 8 "initially: l1;", 9 "end", 10 "forbidden = A.{l2};".
struct ModelParts {
    std::string invariant = "x <= 10 & 0 <= y <= 5";
    std::string flows = "x' == 1 & y' == [0, 2]";
    std::string guard = "x >= 3";
    std::string resets = "x' := 0 & y' := 0";
};

inline std::string model_text(const ModelParts& p) {
    return "automaton A\n"
           "var: x, y;\n"
           "synclabs: a;\n"
           "loc l1: while " +
           p.invariant + " wait { " + p.flows +
           " }\n"
           "  when " +
           p.guard + " sync a do { " + p.resets +
           " } goto l2;\n"
           "loc l2: while true wait { x' == -1 & y' == 0 }\n"
           "  when x == 0 sync a goto l1;\n"
           "initially: l1;\n"
           "end\n"
           "forbidden = A.{l2};\n";
}

// The template model with one part replaced.
inline std::string with_part(std::string ModelParts::*part, const std::string& text) {
    ModelParts p;
    p.*part = text;
    return model_text(p);
}
inline std::string with_invariant(const std::string& invariant) {
    return with_part(&ModelParts::invariant, invariant);
}
inline std::string with_flows(const std::string& flows) {
    return with_part(&ModelParts::flows, flows);
}
inline std::string with_guard(const std::string& guard) {
    return with_part(&ModelParts::guard, guard);
}
inline std::string with_resets(const std::string& resets) {
    return with_part(&ModelParts::resets, resets);
}

} // namespace reader_test

#endif
