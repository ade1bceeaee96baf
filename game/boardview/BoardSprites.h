#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/Point.h"
#include "engine/resources/VisibleGameObject.h"
#include "game/model/ViewSlot.h"

namespace NoNo {

class TBoardField;
class TBoardRow;
class TRowHint;
class THintBlockBase;

// The blitter of a field, a hint or a hint block on the screen. The piece of the model keeps its
// sprite in its view slot, so a field that slides in a collapse keeps its tile and a field, hint or
// block that goes takes its blitter with it. The board's looks (TBoardVisuals) make the blitters;
// without them a sprite stays hidden.
class TFieldSprite final : public TViewSlot, public GFX::TVisibleGameObject
{
public:
    explicit TFieldSprite(TBoardField& field) : m_field(field) {}
    GFX::TBlitter* CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor) override;
    std::unique_ptr<GFX::TTIFUser> CreateAnimator() override;

    // The screen position of the tile's centre (BoardGeometry.h).
    GFX::TMyPoint centre;

private:
    TBoardField& m_field;
};

class THintSprite final : public TViewSlot, public GFX::TVisibleGameObject
{
public:
    explicit THintSprite(TRowHint& hint) : m_hint(hint) {}
    GFX::TBlitter* CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor) override;
    // Hides every block's number, then the hint's own composite; true when the hint had one.
    bool Hide() override;

private:
    TRowHint& m_hint;
};

class TBlockSprite final : public TViewSlot, public GFX::TVisibleGameObject
{
public:
    explicit TBlockSprite(THintBlockBase& block) : m_block(block) {}
    GFX::TBlitter* CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor) override;

private:
    THintBlockBase& m_block;
};

// The sprite of the piece, made on first use. The const forms do not make one: a piece never shown
// answers with a sprite that is hidden.
GFX::TVisibleGameObject& Sprite(TBoardField& field);
GFX::TVisibleGameObject& Sprite(TRowHint& hint);
GFX::TVisibleGameObject& Sprite(THintBlockBase& block);
const GFX::TVisibleGameObject& Sprite(const TBoardField& field);
const GFX::TVisibleGameObject& Sprite(const TRowHint& hint);
const GFX::TVisibleGameObject& Sprite(const THintBlockBase& block);

// The field's own sprite, made on first use; null while the field has none.
TFieldSprite& FieldSpriteOf(TBoardField& field);
const TFieldSprite* FindFieldSprite(const TBoardField& field);

// Shows the piece's sprite again under the parent it stands under, with its depth and anchor, so a
// changed piece shows its new look; nothing while it is hidden.
void ShowAgain(GFX::TVisibleGameObject& sprite);

// The line's hint leaves the screen, or comes (again) under the parent at depth 1000, centred.
void RemoveHintVisual(TBoardRow& line);
void RecreateHintVisual(TBoardRow& line, GFX::TCompositeBlitter* parent);

} // namespace NoNo
