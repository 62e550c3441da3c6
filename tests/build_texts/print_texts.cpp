// Prints the usage texts of a configured build, one per line.
#include "usage_texts.h"

#include <iostream>

int main() {
    std::cout << velkor_web_page << '\n' << velkor_contact << '\n';
    return 0;
}
