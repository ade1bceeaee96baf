#pragma once

#include "engine/foundation/StateFactory.h"

namespace NoNo
{

// Creates the game's states by name. Only the engine's test screen ("test") exists so far; the
// menu screens join it with the game's screens.
class TNoNoStateFactory : public GFX::TStateFactory
{
public:
    // An unknown name raises TFatalException
    // "Unknown State ID encountered in TNoNoStateFactory::CreateState: <name>".
    std::shared_ptr<TAbstractState> CreateState(const std::string& name) override;
};

} // namespace NoNo
