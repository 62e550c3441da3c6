/*
 * Constructs variables, with id -1 by default, and prints name and id on one flushed line.
 */
#include "Variable.h"

Variable::Variable() : id(-1) {}

Variable::Variable(std::string name, int id) : name(std::move(name)), id(id) {}

std::ostream& operator<<(std::ostream& os, const Variable& object) {
    os << "name:" << object.name << "id:" << object.id << std::endl;
    os.flush();
    return os;
}
