#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/SampleListener.h"
#include "tests/support/ScopedHooks.h"

namespace testsupport {

// Every sample the game asks the sound player for, by name, while it lives.
class TSampleRecorder final : public ScopedRegistration<GFX::ISampleListener>
{
public:
    void SampleScheduled(const std::string& name, int, int, bool) override { names.push_back(name); }
    bool Heard(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    std::vector<std::string> names;
};

} // namespace testsupport
