#ifndef VELKOR_READER_H
#define VELKOR_READER_H

#include <cstdio>
#include <string>

class Automaton;

// The model reader: a generated scanner (yylex) and LALR(1) parser (yyparse) whose
// actions build the automaton while the model file is read and start the bounded check
// once the whole file has been read. One model file is read per process: point yyin at
// it and call yyparse once.
//
// yyparse returns 0 when the file was accepted, 1 after a syntax error and 2 when its
// stacks ran out. A rejected automaton ("Syntax Error!") and a target that names no
// location ("The target is not a location!") end the process with status 0 from inside
// yyparse; a failed read ends it with status 2.

int yyparse();
extern FILE* yyin; // the scanner's input; standard input while unset
int yylex();       // the next token's code, 0 at the end of the input

// Reports a fault of the model file as "Parse error in line N: msg" on standard output
// and marks the model as faulty; reading goes on.
void yyerror(const char* msg);
void yyerror(std::string msg);

extern std::string target; // name of the target location, from the last forbidden item
extern Automaton* aut;     // the automaton being built, then the last one read
extern int var_count;      // names read so far in the current var declaration
extern bool syntax_error;  // set by every report; rejects the automaton at its end

// The bounded check of the automaton with its report and proof step, which yyparse
// starts once the whole file has been read. It lives with the engine (bounded_check.cpp),
// not in the reader, so that the reader can be built without the engine, as the fuzzing
// harness is.
void run_bounded_check(Automaton* automaton, int bound, int target_id);

// Test seam. The program leaves both hooks unset. Tests and the fuzzing harness set
// them to look at the finished automaton instead of running the check, and to go on
// after the two endings that would stop the process.
//
// reader_check_hook, when set, is called instead of the bounded check with the last
// automaton, the step bound and the target location's ID; yyparse then goes on as after
// the check. reader_end_hook, when set, is called instead of std::exit with the status;
// when it returns, yyparse gives up the parse and returns 1.
using ReaderCheckHook = void (*)(Automaton* automaton, int bound, int target_id);
using ReaderEndHook = void (*)(int status);
extern ReaderCheckHook reader_check_hook;
extern ReaderEndHook reader_end_hook;

// Puts the scanner and the reader's globals back to their values at start and releases
// every automaton read so far, so that one process can read many models. Only for tests:
// pointers into earlier automata are invalid afterwards. The hooks are left as they are.
void reader_reset_for_tests();

#endif
