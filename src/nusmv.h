#ifndef VELKOR_NUSMV_H
#define VELKOR_NUSMV_H

#include "Automaton.h"

#include <string>
#include <vector>

// The proof back end of the bounded check.
//
// During the search it collects one LTL formula per forbidden stretch of locations,
// "(G !(l0&X l1&X X l2))": that stretch never occurs at consecutive steps. After the
// verdict, dump_file() writes the automaton's location graph and one property
// (no run that avoids every stretch reaches the target) to proof/<automaton>.smv in
// the working directory, and proof() hands that file to an outside model checker.
//
// The object only reads the automaton, which must outlive it and already be numbered.
// The directory proof/ is never created here. velkor and velkor-iimc share all of this
// class except dump_file() and proof(), of which each program has its own body;
// get_file_name2() exists in velkor-iimc only.
class nusmv {
    friend class NusmvTestAccess; // unit tests read the private fields

private:
    std::vector<std::string> IIS_path; // the stretch formulas, in the order handed over
    std::string dirpath;               // "proof"
    std::string target;                // the target location's name
    Automaton* aut;                    // the automaton under check; not owned

    // <working dir>/proof/<automaton>.smv; the working directory is read anew each call.
    std::string get_file_name();
    // <working dir>/proof/<automaton>.aig (velkor-iimc only).
    std::string get_file_name2();
    // Writes the proof model file; false, said on the error stream, when it cannot be
    // written whole. Each program has its own body.
    bool write_model_file();

public:
    // `target` is the target location's ID in the automaton's ID space.
    nusmv(Automaton* aut, int target);

    // Appends the formula of the stretch of `len` location IDs in `path` (only read).
    void add_IIS_path(int* path, int len);
    // Writes the proof model file.
    void dump_file();
    // Writes the model file, runs the checker on it; true when the target is shown
    // unreachable at any depth. When the model file cannot be written, no outside
    // program runs and the answer is false.
    bool proof();
};

#endif
