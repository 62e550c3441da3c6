/* Grammar of the model language and the building of the automaton.
 *
 * The actions build the automaton while the file is read. Every object an action
 * creates is handed upwards on the heap and copied into its place by the action of the
 * enclosing production, which then releases it; the automaton holds copies only. Texts
 * of names and numbers come from the scanner malloc'ed and are freed here. Values still
 * on the stacks when a parse is given up are released by the %destructor clauses.
 *
 * Faults of the model are reported through yyerror and reading goes on; the automaton
 * is rejected at its "end". A grammar error ends the parse at once: there is no error
 * recovery. Once the whole file has been read, the check runs on the last automaton.
 *
 * The stacks start with room for 200 entries and grow up to 10000. The grammar has no
 * conflicts, so no precedence rules are needed. The comments number the productions
 * from 2 in file order; 1 is the parser's own start production (bison's listing counts
 * that one as 0 and so numbers every production one lower).
 */

%require "3.2"

%code requires {
#include <list>

class Changerate;
class Constraint;
class ParaVariable;
class State;
class Transition;
class Variable;
}

%code {
#include "Automaton.h"
#include "reader.h"
#include "settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

int yylex_destroy();

std::string target;
Automaton* aut = nullptr;
int var_count = 0;
bool syntax_error = false;

ReaderCheckHook reader_check_hook = nullptr;
ReaderEndHook reader_end_hook = nullptr;

namespace {

// Every automaton read stays alive until the process ends: the check and its proof back
// end keep pointers into the last one. The list is never destroyed, so no ending of the
// process can tear an automaton down under a check that still uses it.
std::list<Automaton>& automata() {
    static auto* all = new std::list<Automaton>();
    return *all;
}

std::string take_text(char* text) {
    std::string s(text);
    std::free(text);
    return s;
}

// Each name of the current automaton's variable list with its first variable, so that
// resolving a name does not walk the list: a file may declare very many variables.
std::unordered_map<std::string, Variable*>& variable_index() {
    static auto* index = new std::unordered_map<std::string, Variable*>();
    return *index;
}

void index_variables() {
    variable_index().clear();
    for (Variable& v : aut->variableList)
        variable_index().emplace(v.name, &v); // the first of two namesakes stays
}

// The first variable of the current automaton with exactly this name. A name that
// matches none is reported; so is every name read before the first automaton.
Variable* find_variable(const std::string& name) {
    auto it = variable_index().find(name);
    if (it != variable_index().end())
        return it->second;
    yyerror("Unknown identifier '" + name + "'.");
    return nullptr;
}

// The float nearest to the value. Up to half a unit in the last place beyond the largest
// float, rounding still gives the largest float; from there on (a tie included, which goes
// to the even neighbour) it gives infinity. Both ends are given explicitly: converting a
// double beyond the largest float is undefined in C++.
float nearest_float(double value) {
    using limits = std::numeric_limits<float>;
    constexpr float largest = limits::max();
    const double overflow = largest + std::ldexp(1.0, limits::max_exponent - limits::digits - 1);
    const float sign = std::signbit(value) ? -1.0f : 1.0f;
    if (std::fabs(value) >= overflow)
        return sign * limits::infinity();
    if (std::fabs(value) > largest)
        return sign * largest;
    return static_cast<float>(value);
}

// Numbers are held in single precision; a value beyond its range becomes infinite.
float single_precision(char* text) {
    const double value = std::strtod(text, nullptr);
    std::free(text);
    return nearest_float(value);
}

// Appends the term, if its name was resolved, to the expression; releases the term.
void append_term(std::list<ParaVariable>* expression, ParaVariable* term, bool negate) {
    if (term == nullptr)
        return;
    if (negate)
        term->parameter = -term->parameter;
    expression->push_back(*term);
    delete term;
}

// The names of the current automaton's locations.
std::unordered_set<std::string>& location_names() {
    static auto* names = new std::unordered_set<std::string>();
    return *names;
}

// Every location needs a name of its own: the target, the initial location and every
// goto find a location by its name. Called right after the name is read, so that the
// report gives the line of the second declaration.
void check_location_name(const char* name) {
    if (!location_names().insert(name).second)
        yyerror(std::string("Location ") + name + " is declared a second time.");
}

// One report per location at most: the first variable without a flow rate is named.
void check_flows(const State& location, const std::list<Changerate>& flows) {
    std::unordered_set<std::string> with_flow;
    for (const Changerate& f : flows)
        with_flow.insert(f.var->name);
    for (const Variable& v : aut->variableList) {
        if (with_flow.count(v.name) == 0) {
            yyerror("Location:" + location.name +
                    " every continuous variable must have its flow condition!");
            return;
        }
    }
}

// Adds the location and its transitions, in text order, each leaving the location.
void add_location(State* location, std::list<Transition>* transitions) {
    for (Transition& t : *transitions) {
        t.from = location->name;
        aut->transitionList.push_back(std::move(t));
    }
    aut->stateList.push_back(std::move(*location));
    delete location;
    delete transitions;
}

// A condition written "true" carries no list and adds nothing.
void take_constraints(std::list<Constraint>* condition, std::list<Constraint>& into) {
    if (condition == nullptr)
        return;
    into = std::move(*condition);
    delete condition;
}

Constraint* make_atom(std::list<ParaVariable>* expression) {
    auto* c = new Constraint();
    c->pvlist = std::move(*expression);
    delete expression;
    return c;
}

void end_reading(int status) {
    if (reader_end_hook == nullptr)
        std::exit(status);
    reader_end_hook(status);
}

void run_check(Automaton* automaton, int bound, int target_id) {
    if (reader_check_hook != nullptr) {
        reader_check_hook(automaton, bound, target_id);
        return;
    }
    run_bounded_check(automaton, bound, target_id);
}

} // namespace

void yyerror(const char* msg) {
    syntax_error = true;
    std::cout << "Parse error in line " << line_number << ": " << msg << std::endl;
}

void yyerror(std::string msg) { yyerror(msg.c_str()); }
}

%union {
    char* mystring;
    std::list<State>* locationlist;
    std::list<Variable>* varlist;
    std::list<Constraint>* conlist;
    std::list<Changerate>* flowlist;
    std::list<Transition>* transitionlist;
    std::list<ParaVariable>* pvlist;
    State* state;
    Transition* transition;
    Constraint* constraint;
    float int_value;
    ParaVariable* pv;
    Changerate* flow;
}

%token AUTOMATON 258 VAR 259 SYNCLABS 260 INITIALLY 261 LOC 262 WHILE 263 WAIT 264
%token WHEN 265 DO 266 SYNC 267 GOTO 268 END 269 ASSIGN 270 FORBIDDEN 271
%token TRUE 272 FALSE 273
%token <mystring> INT 274 IDENT 275
%token EQ2 276 EQ 277 LE 278 GE 279 PRIM 280

%type <mystring> initial_loc
%type <int_value> number
%type <pv> term
%type <pvlist> lin_expr
%type <constraint> comparison atom reset_item
%type <conlist> conjunction condition reset_list
%type <flow> flow_item
%type <flowlist> flow_list
%type <state> loc_head
%type <transition> trans_decl
%type <transitionlist> trans_list
%type <varlist> var_names

%destructor { std::free($$); } <mystring>
%destructor { delete $$; } <varlist> <conlist> <flowlist> <transitionlist> <pvlist>
%destructor { delete $$; } <state> <transition> <constraint> <pv> <flow>

%start model_spec

%%

/* 2: the whole file has been read; look the target up and run the check. */
model_spec
    : item_list {
          State* location = aut == nullptr ? nullptr : aut->searchState(target);
          if (location == nullptr) {
              std::cout << "The target is not a location!" << std::endl;
              end_reading(0);
              YYABORT;
          }
          run_check(aut, inputbound, location->ID);
      }
    ;

item_list
    : item_list item  /* 3 */
    | item            /* 4 */
    ;

item
    : forbidden_decl  /* 5 */
    | automaton_decl  /* 6 */
    ;

forbidden_decl
    /* 7: the engine checks a location; the condition only draws a warning. */
    : FORBIDDEN EQ2 IDENT '.' '{' IDENT '&' conjunction '}' ';' {
          std::free($3);
          target = take_text($6);
          delete $8;
          std::cerr << "Warning: the condition on the target location is ignored" << std::endl;
      }
    /* 8: the automaton's name is not compared; the last forbidden item counts. */
    | FORBIDDEN EQ2 IDENT '.' '{' IDENT '}' ';' {
          std::free($3);
          target = take_text($6);
      }
    ;

/* 9: runs as soon as the automaton's name has been read. */
automaton_start
    : %empty {
          aut = &automata().emplace_back(std::string($<mystring>0));
          variable_index().clear();
          location_names().clear();
      }
    ;

/* 10 */
automaton_decl
    : AUTOMATON IDENT automaton_start automaton_body END {
          std::free($2);
          if (syntax_error || !aut->initial()) {
              std::cout << "Syntax Error!" << std::endl;
              end_reading(0);
              YYABORT;
          }
          if (debug)
              aut->print();
      }
    ;

/* 11 */
automaton_body
    : declaration_list loc_list initially_decl
    ;

declaration_list
    : %empty                          /* 12 */
    | declaration_list var_decl       /* 13 */
    | declaration_list synclabs_decl  /* 14 */
    ;

/* 15: labels are read and dropped; transitions bring their own. */
synclabs_decl
    : SYNCLABS ':' label_names ';'
    ;

/* 16: replaces the variables of an earlier declaration of the block. */
var_decl
    : VAR ':' var_names ';' {
          aut->variableList = std::move(*$3);
          delete $3;
          index_variables();
      }
    ;

/* Each declaration numbers its variables from 0: the engine indexes a variable's
   copies by its id, so the ids must be the positions in the variable list. */
var_names
    /* 17 */
    : var_names ',' IDENT {
          $1->emplace_back(take_text($3), var_count++);
          $$ = $1;
      }
    /* 18 */
    | IDENT {
          var_count = 0;
          $$ = new std::list<Variable>();
          $$->emplace_back(take_text($1), var_count++);
      }
    ;

label_names
    : label_names ',' IDENT { std::free($3); }  /* 19 */
    | IDENT { std::free($1); }                  /* 20 */
    ;

/* 21 */
initially_decl
    : INITIALLY ':' initial_loc ';' { std::free($3); }
    ;

/* 22: marks the first location of that name. */
initial_loc
    : IDENT {
          $$ = $1;
          auto named = [&](const State& s) { return s.name == $1; };
          auto it = std::find_if(aut->stateList.begin(), aut->stateList.end(), named);
          if (it == aut->stateList.end())
              yyerror("Can't find the initial location!");
          else
              it->isInitial = true;
      }
    ;

loc_list
    : loc_list loc_decl  /* 23 */
    | loc_decl           /* 24 */
    ;

loc_decl
    : loc_head trans_list { add_location($1, $2); }      /* 25 */
    | loc_head ';' trans_list { add_location($1, $3); }  /* 26: the ";" changes nothing */
    ;

/* 27 */
loc_head
    : LOC IDENT { check_location_name($2); } ':' WHILE condition WAIT '{' flow_list '}' {
          $$ = new State(take_text($2));
          take_constraints($6, $$->invariantList);
          check_flows(*$$, *$9);
          $$->flowList = std::move(*$9);
          delete $9;
      }
    ;

trans_list
    : trans_list trans_decl {  /* 28 */
          $1->push_back(std::move(*$2));
          delete $2;
          $$ = $1;
      }
    | %empty { $$ = new std::list<Transition>(); }  /* 29 */
    ;

trans_decl
    /* 30 */
    : WHEN condition SYNC IDENT DO '{' reset_list '}' GOTO IDENT ';' {
          $$ = new Transition(take_text($10), take_text($4));
          take_constraints($2, $$->guardList);
          $$->resetList = std::move(*$7);
          delete $7;
      }
    /* 31 */
    | WHEN condition SYNC IDENT GOTO IDENT ';' {
          $$ = new Transition(take_text($6), take_text($4));
          take_constraints($2, $$->guardList);
      }
    ;

reset_list
    : reset_list '&' reset_item {  /* 32 */
          $1->push_back(std::move(*$3));
          delete $3;
          $$ = $1;
      }
    | reset_item {  /* 33 */
          $$ = new std::list<Constraint>();
          $$->push_back(std::move(*$1));
          delete $1;
      }
    ;

/* 34: x' := c is the term 1*x with both bounds c. */
reset_item
    : IDENT PRIM ASSIGN number {
          $$ = new Constraint();
          $$->set_lower($4);
          $$->set_upper($4);
          Variable* v = find_variable(take_text($1));
          if (v != nullptr) {
              ParaVariable term(v, 1.0);
              $$->add_pv(&term);
          }
      }
    ;

condition
    : '(' condition ')' { $$ = $2; }  /* 35 */
    | conjunction { $$ = $1; }        /* 36 */
    | TRUE { $$ = nullptr; }          /* 37 */
    ;

/* Right-recursive, so the atoms are reduced from the last to the first: each is
   appended after those to its right, and the list holds them in reverse text order. */
conjunction
    : atom '&' conjunction {  /* 38 */
          $3->push_back(std::move(*$1));
          delete $1;
          $$ = $3;
      }
    | atom {  /* 39 */
          $$ = new std::list<Constraint>();
          $$->push_back(std::move(*$1));
          delete $1;
      }
    ;

atom
    : comparison { $$ = $1; }  /* 40 */
    | number LE lin_expr LE number {  /* 41: no check that the bounds are ordered */
          $$ = make_atom($3);
          $$->set_lower($1);
          $$->set_upper($5);
      }
    ;

comparison
    : lin_expr GE number {  /* 42 */
          $$ = make_atom($1);
          $$->set_lower($3);
      }
    | lin_expr LE number {  /* 43 */
          $$ = make_atom($1);
          $$->set_upper($3);
      }
    | lin_expr EQ number {  /* 44 */
          $$ = make_atom($1);
          $$->set_lower($3);
          $$->set_upper($3);
      }
    ;

/* Terms stay in text order and are never merged. */
lin_expr
    : term {  /* 45 */
          $$ = new std::list<ParaVariable>();
          append_term($$, $1, false);
      }
    | lin_expr '+' term {  /* 46 */
          append_term($1, $3, false);
          $$ = $1;
      }
    | lin_expr '-' term {  /* 47 */
          append_term($1, $3, true);
          $$ = $1;
      }
    | '(' lin_expr ')' { $$ = $2; }  /* 48 */
    ;

/* A name that matches no variable gives no term. */
term
    : IDENT {  /* 49 */
          Variable* v = find_variable(take_text($1));
          $$ = v == nullptr ? nullptr : new ParaVariable(v, 1.0);
      }
    | number IDENT {  /* 50 */
          Variable* v = find_variable(take_text($2));
          $$ = v == nullptr ? nullptr : new ParaVariable(v, $1);
      }
    | '-' IDENT {  /* 51 */
          Variable* v = find_variable(take_text($2));
          $$ = v == nullptr ? nullptr : new ParaVariable(v, -1.0);
      }
    ;

/* A name that matches no variable gives no flow rate. */
flow_list
    : flow_list '&' flow_item {  /* 52 */
          if ($3 != nullptr) {
              $1->push_back(std::move(*$3));
              delete $3;
          }
          $$ = $1;
      }
    | flow_item {  /* 53 */
          $$ = new std::list<Changerate>();
          if ($1 != nullptr) {
              $$->push_back(std::move(*$1));
              delete $1;
          }
      }
    ;

flow_item
    : IDENT PRIM EQ '[' number ',' number ']' {  /* 54: no check that the ends are ordered */
          Variable* v = find_variable(take_text($1));
          $$ = v == nullptr ? nullptr : new Changerate(v, $5, $7);
      }
    | IDENT PRIM EQ number {  /* 55 */
          Variable* v = find_variable(take_text($1));
          $$ = v == nullptr ? nullptr : new Changerate(v, $4, $4);
      }
    ;

number
    : INT { $$ = single_precision($1); }       /* 56 */
    | '-' INT { $$ = -single_precision($2); }  /* 57 */
    ;

%%

void reader_reset_for_tests() {
    yylex_destroy();
    line_number = 1;
    target.clear();
    aut = nullptr;
    var_count = 0;
    syntax_error = false;
    variable_index().clear();
    location_names().clear();
    automata().clear();
}
