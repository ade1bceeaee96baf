#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/Signal.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/FontBlitter.h"

namespace GFX {

// A box image with a label beside it; every click on either toggles it. Clicks are not consumed.
class TCheckBoxBlitter : public TCompositeBlitter
{
public:
    using TToggledSignal = TSignal2<bool, const TMyAnsiString&>;

    // Null images throw std::invalid_argument; an unknown font is fatal (as for every text). The
    // label's left middle stands at the box's right middle plus the offsets.
    TCheckBoxBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                     std::unique_ptr<TBlitAnimator> notCheckedImage, std::unique_ptr<TBlitAnimator> checkedImage,
                     const std::string& fontResourceName, const std::string& label, int32_t labelXOffset,
                     int32_t labelYOffset);
    ~TCheckBoxBlitter() override;

    // Shows the state's image, stores it and reports it with the tag, changed or not.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    std::shared_ptr<TConnection> ConnectToggled(TTrackableListener* listener,
                                                std::function<void(bool, const TMyAnsiString&)> handler);

    void SetClickSound(const std::string& name) { m_clickSound = name; }
    const std::string& GetClickSound() const { return m_clickSound; }
    TDIBBlitter& GetBox() const { return *m_box; }
    TFontBlitter& GetLabel() const { return *m_label; }

private:
    void OnMouseDown(TUserInteractionEvent& event);
    void ShowState(bool checked);

    std::unique_ptr<TBlitAnimator> m_checkedImage;
    std::unique_ptr<TBlitAnimator> m_notCheckedImage;
    // Children, owned by the composite.
    TDIBBlitter* m_box = nullptr;
    TFontBlitter* m_label = nullptr;
    bool m_checked = false;
    std::shared_ptr<TToggledSignal> m_toggledSignal;
    std::string m_clickSound;
};

} // namespace GFX
