#pragma once

#include <string>

#include "engine/foundation/Exceptions.h"

// Data the game cannot go on without is damaged or missing (a resource script, the screen script, a
// resource the scripts name). The player has been told, in a box, before it is thrown; it travels to
// the program's top, which ends the program with a failure code through the ordinary shut-down, so
// settings and profiles are saved. Not a crash: no dump, no crash report. Nothing on the way may
// swallow it.
class TDamagedDataException : public TGeneralException
{
public:
    explicit TDamagedDataException(const std::string& message) : TGeneralException(message) {}
};
