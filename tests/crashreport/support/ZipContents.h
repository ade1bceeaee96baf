#pragma once

#include <string>
#include <utility>
#include <vector>

// The entries of a zip archive in their stored order, as (name, contents), read back with libzip. Throws
// std::runtime_error when the bytes are not a readable archive.
std::vector<std::pair<std::string, std::string>> ReadZipEntries(const std::string& archive);
