#include "game/play/states/S43_UnterlevelMania.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"
#include "game/model/Board.h"
#include "game/play/states/BoardChangeSequence.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S43_UnterlevelMania::S43_UnterlevelMania(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed)
    : TGrowingBoardState(owner, std::move(board), resumed, false)
{
}

S43_UnterlevelMania::~S43_UnterlevelMania() = default;

void S43_UnterlevelMania::ConnectCallbacks()
{
    TGrowingBoardState::ConnectCallbacks();
    if (GFX::TGameBase* host = GetScreenHost())
        AddConnection(host->ConnectFrameListener(this, [this] {
            if (IsBoardChanging())
                m_boardChange->Advance();
        }));
}

void S43_UnterlevelMania::OnLeave(bool& keepScreen)
{
    TGrowingBoardState::OnLeave(keepScreen);
    if (m_boardChange && !keepScreen)
        m_boardChange->Detach();
}

bool S43_UnterlevelMania::IsBoardChanging() const
{
    return m_boardChange && m_boardChange->IsRunning();
}

void S43_UnterlevelMania::OnBoardSolved()
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("ticktock.ogg", 10);
    // The clock goes on ticking while the board changes, and the finished board is still there to see.
    if (IsBoardChanging())
        return;
    m_boardChange = std::make_unique<TBoardChangeSequence>(*this);
    m_boardChange->Start();
    // Without a host no frames come: the board changes at once.
    if (GetScreenHost() == nullptr)
        m_boardChange->RunToEnd();
}

} // namespace NoNo
