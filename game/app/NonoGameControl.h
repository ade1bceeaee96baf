#pragma once

#include <memory>
#include <string>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/Singleton.h"

namespace GFX {
class TSDLGameBase;
class TStateFactory;
} // namespace GFX

namespace NoNo {

enum class TCursorType
{
    Hand = 0,
    Hammer = 1,
    Hourglass = 2,
    Gem = 3,
    Owl = 4
};

// The game's top object. For now it only runs the first screen and quits on request; the
// puzzle data (indexes, profiles, progress) joins it with the puzzle model.
class TNonoGameControl : public Singleton<TNonoGameControl>, public GFX::IGameControl
{
public:
    // Takes the game host and the state factory; the host is destroyed with the game control.
    TNonoGameControl(std::unique_ptr<GFX::TSDLGameBase> host, std::unique_ptr<GFX::TStateFactory> stateFactory);
    ~TNonoGameControl() override;

    void StartFirstScreens() override;
    void RequestQuit() override;
    void SetMouseCursorByName(const std::string& name) override;
    std::string GetPlayerName() const override { return std::string(); }

    GFX::TSDLGameBase* GetGameBase() const { return m_host.get(); }
    TCursorType GetMouseCursor() const { return m_cursor; }

private:
    std::unique_ptr<GFX::TSDLGameBase> m_host;
    std::unique_ptr<GFX::TStateFactory> m_stateFactory;
    TCursorType m_cursor = TCursorType::Hand;
    bool m_quitRequested = false;
};

} // namespace NoNo
