/*
 * Defines the process-wide settings with their values at start; line_number counts from 1.
 */
#include "settings.h"

bool debug = false;
bool proof = false;
int algorithm = 0;
int inputbound = 0;
bool asyn_interrupt = false;
std::uint32_t VERBOSE_LEVEL = 8000;

unsigned int line_number = 1;
