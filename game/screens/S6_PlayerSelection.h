#pragma once

#include "engine/menus/ModalSimpleMenuState.h"

namespace NoNo {

// Lists the profiles in name order; the player chooses the current one ("mr_ok"), adds one through
// the new-player screen ("add") or deletes one after a question ("delete").
class S6_PlayerSelection : public GFX::TModalSimpleMenuState
{
public:
    S6_PlayerSelection();

    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void BuildScreen() override;
    void OnLeave(bool& keepScreen) override;

    void FillAccountList();
    void OnDeleteConfirmed(const std::string& result);
};

} // namespace NoNo
