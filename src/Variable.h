#ifndef VELKOR_VARIABLE_H
#define VELKOR_VARIABLE_H

#include <ostream>
#include <string>

// One continuous variable of an automaton. The model reader numbers the variables of
// an automaton 0, 1, 2, ... in declaration order; the linear program of a path relies
// on id being the variable's position in the automaton's variableList.
class Variable {
public:
    std::string name; // the name under which the model file declares it
    int id;           // its number, see above

    Variable();
    Variable(std::string name, int id);
};

// "name:" name "id:" id, one line, flushed.
std::ostream& operator<<(std::ostream& os, const Variable& object);

#endif
