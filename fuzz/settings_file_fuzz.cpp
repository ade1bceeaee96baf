// Settings files are edited by hand and damaged by crashes: any content must be read without
// a crash, and no stored value may reach the cipher in a form it refuses with an exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Settings.h"
#include "platform/SettingsFile.h"

using platform::SettingsFile;
using platform::SettingsFileContents;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TMSVCGlobalBlowFish cipher;
    const std::string key = SettingsFile::kGameKeyPath;
    const SettingsFileContents contents =
        SettingsFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), key);

    for (const auto& [name, stored] : contents.values) {
        std::string problem;
        const std::optional<std::string> text = TMyRegistrySettings::DecipherStoredValue(cipher, stored, problem);
        if (!text && problem.empty())
            __builtin_trap();
    }

    // Whatever was understood is written back so that it reads the same again.
    const SettingsFileContents again = SettingsFile::Parse(SettingsFile::Format(key, contents.values), key);
    if (!again.problems.empty() || again.values.size() != contents.values.size())
        __builtin_trap();
    for (const auto& [name, stored] : contents.values) {
        const auto found = again.values.find(name);
        if (found == again.values.end() || (stored.bytes && found->second.bytes != stored.bytes))
            __builtin_trap();
    }
    return 0;
}
