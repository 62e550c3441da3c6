#ifndef VELKOR_SETTINGS_H
#define VELKOR_SETTINGS_H

#include <cstdint>

// Process-wide settings. The command line sets debug, proof, algorithm and inputbound;
// nothing sets asyn_interrupt or changes VERBOSE_LEVEL.
extern bool debug;                  // debug listings and the "checking:" / "IIS Path:" lines
extern bool proof;                  // hand stretches to the proof back end, run the proof step
extern int algorithm;               // root LP algorithm: 0 concurrent, 1 primal, 2 dual, else auto
extern int inputbound;              // the step bound of the check
extern bool asyn_interrupt;         // the search stops before the next depth when set
extern std::uint32_t VERBOSE_LEVEL; // messages up to this level are printed

// The number of the model file's line being read; advanced by the scanner.
extern unsigned int line_number;

#endif
