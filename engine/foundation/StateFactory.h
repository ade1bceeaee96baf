#pragma once

#include <memory>
#include <string>

#include "engine/foundation/Singleton.h"
#include "engine/foundation/State.h"

namespace GFX {
// Creates states by name; the game provides the one implementation.
class TStateFactory : public Singleton<TStateFactory>
{
public:
    virtual ~TStateFactory() = default;
    // An unknown name raises TFatalException.
    virtual std::shared_ptr<TAbstractState> CreateState(const std::string& name) = 0;
};
} // namespace GFX
