/*
 * Hands the command line without the program name to Run and exits with its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/leveltool/LevelTool.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return leveltool::Run(arguments, std::cout, std::cerr);
}
