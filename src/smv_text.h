#ifndef VELKOR_SMV_TEXT_H
#define VELKOR_SMV_TEXT_H

#include "Automaton.h"

#include <string>
#include <vector>

// Pieces of SMV text that the proof model files of both programs share. Names are written
// byte for byte, never quoted or escaped.

// One "<name>  : boolean;" line per location, in list order.
std::string smv_location_booleans(const Automaton& aut);

// "LTLSPEC !(<f1>&<f2>&...&(F <target>))": no run both avoids every forbidden stretch and
// eventually reaches the target. No line break.
std::string smv_ltl_property(const std::vector<std::string>& formulas, const std::string& target);

// The conjunction saying that exactly the boolean of `location` holds: every location's
// name joined by "&", with "!" before each name other than its own. Compared by name, so
// two locations that share a name share one boolean.
std::string smv_only_location(const Automaton& aut, const State& location);

// Writes `text` into the proof model file at `path`, created or emptied. When the file
// cannot be opened, written, flushed or closed (a full device, a file size limit), says
// so on the error stream, "Warning: cannot write the proof model file <path>: <reason>",
// and answers false: the file may then be cut, and no checker may read it.
bool smv_write_model_file(const std::string& path, const std::string& text);

#endif
