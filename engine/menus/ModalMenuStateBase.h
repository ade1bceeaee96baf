#pragma once

#include <memory>
#include <string>

#include "engine/foundation/Signal.h"
#include "engine/menus/MenuStateBase.h"

namespace GFX {

// A box shown on top of the screen below it (message box, choice box, the game's dialogs). It ends
// with a result command, which its buttons give as tags beginning with "mr_", and tells its
// listeners through the result signal; it fades in when it opens and out when it closes.
class TModalMenuStateBase : public TMenuStateBase
{
public:
    // The command and the flag "close on result", which a listener may clear to keep the box open.
    using TResultSignal = TSignal2<const TMyAnsiString&, bool&>;

    explicit TModalMenuStateBase(std::string screenName);
    ~TModalMenuStateBase() override;

    // A tag beginning with "mr_" ends the box with that command.
    void OnCommand(const TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    bool FadesOutOnExit() const override;
    void BuildScreen() override;
    // One layer in front of the screen below, then the screen's entry.
    void OnEnter() override;
    void OnExit(TMenuStateBase* next) override;
    // Takes the box off its manager.
    virtual void Close() = 0;

    // The connection survives the listener's leaving its own screen: a screen that opened a box
    // is left while the box is shown and must still hear the result.
    std::shared_ptr<TConnection> ConnectResultListener(TTrackableListener* listener,
                                                       std::function<void(const TMyAnsiString&, bool&)> handler);
    // Tells the listeners; unless one of them cleared "close on result", the box closes with the
    // default screen transition off.
    void EndModal(const std::string& command);

    bool GetCloseOnResult() const { return m_closeOnResult; }
    void SetCloseOnResult(bool close) { m_closeOnResult = close; }
    const std::shared_ptr<TResultSignal>& GetResultSignal() const { return m_resultSignal; }

private:
    std::shared_ptr<TResultSignal> m_resultSignal;
    bool m_closeOnResult = true;
};

} // namespace GFX
