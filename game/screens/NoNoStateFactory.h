#pragma once

#include <string>
#include <vector>

#include "engine/foundation/StateFactory.h"

namespace NoNo {

// Creates the game's screens by key, for a caller that has only a key (a developer naming the first
// screen on the command line). Screens themselves construct their successors directly.
class TNoNoStateFactory : public GFX::TStateFactory
{
public:
    TNoNoStateFactory();

    // An unknown key, or one whose screen is not built yet, raises TFatalException
    // "Unknown State ID encountered in TNoNoStateFactory::CreateState: <key>". A key that needs a
    // current player (NeedsCurrentProfile) raises TGeneralException while there is none, and so does a
    // key of the program whose state cannot be made now (a level whose file is damaged).
    std::shared_ptr<TAbstractState> CreateState(const std::string& key) override;

    // Every key the factory knows, in the order they are tested, and whether its screen exists yet.
    struct TKey
    {
        const char* key;
        bool available;
    };
    static const std::vector<TKey>& GetKeys();
};

// The keys whose screens read the current player's progress; CreateState refuses them with a
// TGeneralException while there is no current player.
bool NeedsCurrentProfile(const std::string& key);
// Whether the key names a screen the factory can make now.
bool IsAvailableStartScreenKey(const std::string& key);
// The keys the factory can make now, separated by commas.
std::string DescribeStartScreenKeys();

} // namespace NoNo
