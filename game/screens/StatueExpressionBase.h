#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/State.h"
#include "engine/foundation/TrackableListener.h"
#include "game/screens/TempleScreenElements.h"

namespace GFX {
class TMenuStateBase;
}

namespace NoNo {

class ITempleAudio;

// One mood of the talking statue. Every mood speaks its text when it is made, protests when its
// nose is clicked, fades its bubble when the text has been read and falls asleep after 501 quiet
// seconds. Its connections end with it. It works on the statue's elements the map looked up when its
// screen was built.
class TStatueExpressionBase : public TAbstractState, public GFX::TTrackableListener
{
public:
    // The mood's sounds go to the audio.
    TStatueExpressionBase(GFX::TMenuStateBase& host, ITempleAudio& audio, const TStatueElements& elements,
                          const std::string& text);
    ~TStatueExpressionBase() override;

    void OnSecondTick();
    void OnNoseClicked();
    void OnMouseMove(int32_t x, int32_t y);

    void SetEyes(const std::string& kind);
    void SetMouth(const std::string& expression);
    void SetPupils(const GFX::TMyPoint& right, const GFX::TMyPoint& left);
    void ShowSaying(const std::string& text);

    int32_t GetSecondsTicked() const { return m_secondsTicked; }
    const GFX::TMyTime& GetBubbleEndTime() const { return m_bubbleEndTime; }

    // The nose clicks of this run, over all screens.
    static int32_t GetNoseClickCount();

protected:
    GFX::TMenuStateBase& Host() const { return *m_host; }
    ITempleAudio& Audio() const { return *m_audio; }
    const TStatueElements& Elements() const { return m_elements; }
    // The awake pupils, the eyes open.
    void ShowAwakeFace(const std::string& mouth, bool hungryPupils);

private:
    int32_t m_secondsTicked = 0;
    GFX::TMyTime m_bubbleEndTime;
    GFX::TMenuStateBase* m_host;
    ITempleAudio* m_audio;
    TStatueElements m_elements;
};

} // namespace NoNo
