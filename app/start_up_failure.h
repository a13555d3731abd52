#pragma once

#include <string>

// The program's name in its messages: the file name of the path it was started by.
std::string ProgramName(const char *programPath);

// Ends a start-up that cannot go on as every failed start-up ends, with status 0: first what
// start-up wrote on standard error so far, then one line, "<program>: cannot start: <what>."
// Nothing is torn down on the way: Qt may be half made.
[[noreturn]] void EndStartUp(const std::string &program, const std::string &what);
