/*
 * Changes the board's current tool and keeps the view, the professor and the hovered field in step
 * with it. Button commands and the swap of hand and hammer both end in SelectTool, the one place
 * here that writes the tool. Choosing the owl first goes through TakeOwl, which can refuse and so
 * leave the previous tool in place. An owl is only checked for here, not spent.
 */
#include "game/play/rules/ToolBox.h"

#include "engine/foundation/Translation.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/ProfessorPatience.h"

namespace NoNo {

namespace {

constexpr int32_t kProfessorNoOwlSeconds = 10;

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void TToolBox::OnToolCommand(const std::string& command)
{
    if (command == "hintbutton") {
        if (m_state.progress.owlsLeft > 0)
            SelectTool(kToolOwl, false);
    } else if (command == "hammer") {
        SelectTool(kToolHammer, false);
    } else if (command == "hand") {
        SelectTool(kToolHand, false);
    }
}

// With the owl chosen neither branch applies, and the owl stays.
void TToolBox::SwapHandAndHammer()
{
    const int32_t tool = m_state.board->GetCurrentTool();
    if (tool == kToolHammer)
        SelectTool(kToolHand, false);
    else if (tool == kToolHand)
        SelectTool(kToolHammer, false);
}

bool TToolBox::TakeOwl()
{
    // A professor who is up with no seconds left on his countdown blocks the owl; one whose
    // countdown still runs may be spoken over.
    if (m_state.view.IsProfessorUp() && m_professor.GetCountdown() <= 0)
        return false;
    const int32_t n = m_state.progress.owlsLeft;
    if (n <= 0) {
        // No owl is chosen without an owl to spend: the previous tool stays.
        m_state.SayProfessor(GFX::TranslateText("Du hast leider keine Tipptaler mehr \xFC"
                                                "brig!"));
        // With seconds on the countdown, another try for the owl passes the check at the top even
        // while these words are still up.
        m_professor.SetCountdown(kProfessorNoOwlSeconds);
        return false;
    }
    std::string text = n == 1 ? GFX::TranslateText("Du hast noch einen magischen Tipptaler \xFC"
                                                   "brig.")
                              : GFX::TranslateText("Du hast noch <NUMHINTSLEFT> magische Tipptaler \xFC"
                                                   "brig.");
    // The number goes in after translation, so a translated text can place it where its grammar
    // needs it.
    text = ReplaceAll(text, "<NUMHINTSLEFT>", std::to_string(n));
    text += GFX::TranslateText("\nWelches Feld m\xF6"
                               "chtest Du automatisch l\xF6sen lassen?");
    m_state.view.ShowProfessorMessage(text, false, true);
    return true;
}

void TToolBox::SelectTool(int32_t tool, bool quiet)
{
    TBoard& board = *m_state.board;
    // True for the owl's question, which stands without a countdown. A message with seconds left,
    // such as the one UseOwl leaves behind, stays up when the tool changes.
    const bool professorLeaves =
        m_state.view.IsProfessorUp() && board.GetCurrentTool() == kToolOwl && m_professor.GetCountdown() <= 0;
    if (tool == kToolOwl) {
        // Choosing the owl a second time puts it back: the nested call takes the hand and closes
        // the owl's question on its way.
        if (board.GetCurrentTool() == kToolOwl) {
            SelectTool(kToolHand, false);
            return;
        }
        if (!TakeOwl())
            return;
    } else if (professorLeaves) {
        m_state.view.DismissProfessor(true);
    }
    board.SetCurrentTool(tool);
    m_state.view.ToolChanged(tool, quiet);
    // The pointer has not moved, so the same field is handed to the board again now that the new
    // tool is in place.
    if (std::shared_ptr<TBoardField> hovered = board.GetHoveredField())
        board.SetHoveredField(hovered, true);
}

} // namespace NoNo
