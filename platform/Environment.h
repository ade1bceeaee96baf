#pragma once

#include <string>

namespace platform {
// The value of an environment variable, or the fallback when it is unset or empty.
std::string GetEnvironment(const char* name, const std::string& fallback = std::string());
} // namespace platform
