#include "game/screens/NoNoStateFactory.h"

#include "engine/foundation/Exceptions.h"
#include "game/screens/EngineTestScreen.h"

namespace NoNo
{

std::shared_ptr<TAbstractState> TNoNoStateFactory::CreateState(const std::string& name)
{
    if (name == "test")
        return std::make_shared<TEngineTestScreen>();
    throw TFatalException("Unknown State ID encountered in TNoNoStateFactory::CreateState: " + name);
}

} // namespace NoNo
