#pragma once

#include <ostream>
#include <string>

#include "engine/resources/ResArchiver.h"

namespace GFX {
// The graphics cache's index file ("Indexv2") in Boost's binary format, read with every length, flag
// and class id checked against what this build writes.

// The index the bytes hold; throws a std::exception when they are damaged or of another version.
TResArchiver::Index ReadIndexArchive(const std::string& bytes);
// Throws what Boost's writer throws.
void WriteIndexArchive(std::ostream& out, const TResArchiver::Index& index);
} // namespace GFX
