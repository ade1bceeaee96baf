/*
 * Copies an environment variable into a string of its own, so later changes to the environment do
 * not reach the caller.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {
std::string GetEnvironment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}
} // namespace platform
