#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace leveltool {

// Runs one command of the level tool; the arguments exclude the program name. Returns the exit
// status: 0 done, 1 the level was refused or a file could not be written, 2 a usage error.
//   encode [--marks] <plain text file> <level file>   checks the text, then writes the level file
//   decode <level file> [<plain text file>]           the text behind the name line (to stdout)
//   validate [--marks] <level file>...                reads each level as the game does
//   print [--marks] <level file>                      the board as text
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace leveltool
