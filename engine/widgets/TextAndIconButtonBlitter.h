#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"

namespace GFX {

// An icon button with a caption centred on it. The button's clicks report the composite's tag.
class TTextAndIconButtonBlitter : public TCompositeBlitter
{
public:
    // A null animator throws std::invalid_argument; an unknown font is fatal (as for every text).
    TTextAndIconButtonBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                              std::unique_ptr<TBlitAnimator> normalImage, const std::string& fontResourceName,
                              const std::string& caption);
    ~TTextAndIconButtonBlitter() override;

    // Tags the icon button as well, so that its click signal reports this tag.
    void SetTag(const std::string& tag) override;
    const char* GetClassName() const override { return "TTextAndIconButtonBlitter"; }

    // Moves the caption to the icon's centre plus the offset (composite coordinates).
    void AttachStandingMotorAtOffset(int32_t xOffset, int32_t yOffset);
    void SetText(const std::string& text);
    const std::string& GetText() const;
    void SetStateImage(int32_t state, std::shared_ptr<TBlitAnimator> image);
    std::shared_ptr<TConnection> ConnectClick(TTrackableListener* listener, TWidgetEventHandler handler);

    TIconButtonBlitter& GetIconButton() const { return *m_iconButton; }
    TFontBlitter& GetCaption() const { return *m_caption; }

private:
    // The icon's centre in this composite's coordinates.
    TMyPoint GetIconCentre() const;

    // Children, owned by the composite.
    TIconButtonBlitter* m_iconButton = nullptr;
    TFontBlitter* m_caption = nullptr;
};

} // namespace GFX
