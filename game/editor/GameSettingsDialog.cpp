/*
 * Shows a level's settings as a dialog of three pages and checks what was typed before it accepts
 * it. Tables of rows describe the pages, and each row ties a control id to a member of
 * TLevelSettings. CreateControls builds the controls from the tables, and FillFrom and ReadInto
 * walk the same tables to carry values in and out, so the controls must exist before either is
 * called. Confirm reads into a copy of its own, has CheckLevelSettings judge it and sets the
 * result code; a caller fetches the accepted values with ReadInto.
 */
#include "game/editor/GameSettingsDialog.h"

#include <cstdlib>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Translation.h"
#include "game/editor/LevelSettingsNames.h"
#include "game/model/LevelSettings.h"
#include "game/screens/ScreenServices.h"

namespace {

using NoNo::TLevelSettings;

// Decides which control a row becomes and how its value travels. Line and Button rows hold no
// setting, so FillFrom and ReadInto pass over them.
enum class TRowKind
{
    Text,
    Check,
    Radio,
    GameModeList,
    TrapModeList,
    Line,
    Button
};

// One row of a page: its control's window id, kind, label and the settings field it edits.
struct TRow
{
    // FindWindow finds the control again by this id, so it has to be unique across all pages.
    // Lines share 0, because what is found for them is not used.
    int id;
    TRowKind kind;
    const char* label;
    // The member edited by Text, Radio and both list rows. It is dereferenced without a test, so a
    // row of those kinds must set it.
    int32_t TLevelSettings::*value = nullptr;
    // The member edited by Check rows, which must set it for the same reason.
    uint8_t TLevelSettings::*flag = nullptr;
    // The two entries of a Radio row; their order gives the stored value, 0 for first and 1 for
    // second.
    const char* first = nullptr;
    const char* second = nullptr;
    // The id of the text beside the control, not of the control itself.
    int labelId = wxID_STATIC;
};

constexpr const char* kGemsOnly = "&Gems Only";
constexpr const char* kGemsAndTraps = "& Gems and Traps";

// Rows appear in table order, except that buttons are gathered below the other rows. The ids of
// the two buttons are repeated in the event table and must change together with it.
const std::vector<TRow>& GeneralRows()
{
    static const std::vector<TRow> rows = {
        {10029, TRowKind::GameModeList, "Game Mode:", &TLevelSettings::GameMode},
        {10040, TRowKind::TrapModeList, "Trap Autosolve Mode:", &TLevelSettings::TrapAutosolveMode},
        {0, TRowKind::Line, ""},
        {10002, TRowKind::Text, "Total Time (sec):", &TLevelSettings::TotalTime},
        {10001, TRowKind::Text, "Score Per Gem:", &TLevelSettings::ScorePerGem},
        {10003, TRowKind::Text, "Score Per Trap (0= No trap disarming):", &TLevelSettings::ScorePerTrap},
        {10004, TRowKind::Text, "Time Penalty Base:", &TLevelSettings::TimePenaltyBase},
        {10005, TRowKind::Text, "Time Penalty Multiplicator (*1000)", &TLevelSettings::TimePenaltyMultiplicator},
        {10006, TRowKind::Text, "Gem Broken Penalty Base:", &TLevelSettings::GemBrokenPenaltyBase},
        {10007, TRowKind::Text, "Goal (only for bonus game modes, e.g. number of gems needed):", &TLevelSettings::Goal},
        {0, TRowKind::Line, ""},
        {10020, TRowKind::Button, "OK"},
        {10011, TRowKind::Button, "Cancel"},
    };
    return rows;
}

const std::vector<TRow>& ComboRows()
{
    // Check rows put nullptr in the place of value, so that their member lands in flag; Radio rows
    // do the reverse and name their two entries after it.
    static const std::vector<TRow> rows = {
        {10017, TRowKind::Check, "All Info Combos", nullptr, &TLevelSettings::AllInfoCombosOn},
        {10026, TRowKind::Radio, "All Info Combo Mode:", &TLevelSettings::AllInfoComboMode, nullptr, kGemsOnly,
         kGemsAndTraps},
        {10028, TRowKind::Radio, "Row Mode:", &TLevelSettings::RowMode, nullptr, "&Fully solved Rows",
         "& Fully and partially solved rows"},
        {10018, TRowKind::Text, "All Info Combo Base:", &TLevelSettings::AllInfoComboBase},
        {10019, TRowKind::Text, "All Info Combo Multiplicator  (*1000):", &TLevelSettings::AllInfoComboMultiplicator},
        {0, TRowKind::Line, ""},
        {10012, TRowKind::Check, "Time Combos", nullptr, &TLevelSettings::TimeCombosOn},
        {10022, TRowKind::Radio, "Time Combo Mode:", &TLevelSettings::TimeComboMode, nullptr, kGemsOnly, kGemsAndTraps},
        {10021, TRowKind::Text, "Time per gem and / or trap (ms):", &TLevelSettings::TimePerGemOrTrap},
        {10008, TRowKind::Text, "Time Combo Base:", &TLevelSettings::TimeComboBase},
        {10009, TRowKind::Text, "Time Combo Multiplicator  (*1000):", &TLevelSettings::TimeComboMultiplicator},
        {0, TRowKind::Line, ""},
        {10014, TRowKind::Check, "Paint Combos", nullptr, &TLevelSettings::PaintCombosOn},
        {10025, TRowKind::Radio, "Paint Combo Mode:", &TLevelSettings::PaintComboMode, nullptr, kGemsOnly,
         kGemsAndTraps},
        {10027, TRowKind::Text, "Max Time per gem and / or trap (ms):", &TLevelSettings::PaintMaxTime},
        {10015, TRowKind::Text, "Paint Combo Base:", &TLevelSettings::PaintComboBase},
        {10016, TRowKind::Text, "Paint Combo Multiplicator  (*1000):", &TLevelSettings::PaintComboMultiplicator},
        {0, TRowKind::Line, ""},
        {10010, TRowKind::Check, "Row Combos", nullptr, &TLevelSettings::RowCombosOn},
        {10024, TRowKind::Radio, "Row Combo Mode:", &TLevelSettings::RowComboMode, nullptr, kGemsOnly, kGemsAndTraps},
        {10023, TRowKind::Text, "Row Combo Base:", &TLevelSettings::RowComboBase},
        {10013, TRowKind::Text, "Row Combo Multiplicator  (*1000):", &TLevelSettings::RowComboMultiplicator},
        {0, TRowKind::Line, ""},
        {10039, TRowKind::Text, "Full Row Completion Bonus:", &TLevelSettings::FullRowCompletionBonus},
    };
    return rows;
}

const std::vector<TRow>& GeneratorRows()
{
    // The last row fills flag, first and second with nullptr just to reach labelId.
    static const std::vector<TRow> rows = {
        {10034, TRowKind::Text, "Minimum Line Length:", &TLevelSettings::MinLineLength},
        {10035, TRowKind::Text, "Maximum Line Length:", &TLevelSettings::MaxLineLength},
        {10036, TRowKind::Text, "Min Fill Rate (in %):", &TLevelSettings::MinFillRate},
        {10037, TRowKind::Text, "Inversion Proability (in %):", &TLevelSettings::InversionProbability, nullptr, nullptr,
         nullptr, 10038},
    };
    return rows;
}

struct TPage
{
    int id;
    const char* caption;
    // A function instead of a table, so that the rows are built when first asked for and do not
    // depend on the order in which static objects are set up.
    const std::vector<TRow>& (*rows)();
};

const TPage kPages[] = {
    {10031, "General Settings", &GeneralRows},
    {10032, "Combos", &ComboRows},
    {10033, "Puzzle Generator", &GeneratorRows},
};

wxString Text(const char* source)
{
    return wxString::FromUTF8(NoNo::ScreenText(source));
}

// The position in this list is not relied on as the mode's number: the mode is turned into its
// name and back when the dialog is filled and read.
const std::vector<wxString>& GameModeChoices()
{
    // The empty entry stands where no mode has a name, before the bonus collapse.
    static const std::vector<wxString> choices = {
        "gmS41_Regular",         "gmS42_Trivia",           "gmS43_UnterlevelMania",  "gmS44_Collapse",
        "gmS45_EvaporatingGems", "gmS46_EvaporatingHints", "gmS47_BreakingTheBoard", "",
        "gmS48_BonusCollapse"};
    return choices;
}

void SelectByText(wxChoice& list, const std::string& name)
{
    // The search minds upper and lower case. A name that is not in the list gives wxNOT_FOUND,
    // which clears the selection, and SelectedText then answers with an empty string.
    const int found = list.FindString(wxString::FromUTF8(name), true);
    list.SetSelection(found);
}

std::string SelectedText(const wxChoice& list)
{
    const int selected = list.GetSelection();
    return selected == wxNOT_FOUND ? std::string() : std::string(list.GetString(unsigned(selected)).utf8_str());
}

// Filling and reading both go through here, so a row added to a table is handled in both
// directions at once.
template <class Visit> void ForEachRow(Visit visit)
{
    for (const TPage& page : kPages)
        for (const TRow& row : page.rows())
            visit(row);
}

} // namespace

// Lets wxWidgets make the dialog by its class name, which needs the default constructor; Create
// then has to follow to make the window.
wxIMPLEMENT_DYNAMIC_CLASS(TGameSettingsDialog, wxDialog);

wxBEGIN_EVENT_TABLE(TGameSettingsDialog, wxDialog) EVT_BUTTON(10020, TGameSettingsDialog::OnOk)
    EVT_BUTTON(10011, TGameSettingsDialog::OnCancel) wxEND_EVENT_TABLE()

        TGameSettingsDialog::TGameSettingsDialog() = default;

TGameSettingsDialog::TGameSettingsDialog(wxWindow* parent, const wxString& title, const wxSize& size)
{
    Create(parent, title, size);
}

bool TGameSettingsDialog::Create(wxWindow* parent, const wxString& title, const wxSize& size)
{
    // Keeps command events, such as those of the buttons, from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // The dialog is as tall as asked, but never taller than the screen it opens on.
    wxSize fitted = size;
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // Leaves 40 pixels free: a height of 900 on an area of 768 becomes 728. An area of 40 or less
    // is ignored, because the difference would be no usable height.
    if (screen.height > 40 && fitted.y > screen.height - 40)
        fitted.y = screen.height - 40;
    if (!wxDialog::Create(parent, 10000, title, wxDefaultPosition, fitted,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"))
        return false;
    // The controls need the dialog's window as their ancestor, so they come after its creation has
    // succeeded.
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void TGameSettingsDialog::CreateControls()
{
    // The windows made here belong to their parents, which destroy them, so no pointer has to be
    // kept.
    auto* notebook = new wxNotebook(this, 10030, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    for (const TPage& page : kPages) {
        auto* panel = new wxPanel(notebook, page.id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
        auto* column = new wxBoxSizer(wxVERTICAL);
        // Made for every page but filled only by Button rows; what becomes of an empty one is
        // settled after the loop.
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        for (const TRow& row : page.rows()) {
            if (row.kind == TRowKind::Line) {
                column->Add(new wxStaticLine(panel, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                             "staticLine"),
                            0, wxEXPAND | wxALL, 5);
                continue;
            }
            if (row.kind == TRowKind::Button) {
                buttons->Add(new wxButton(panel, row.id, Text(row.label), wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, "button"),
                             0, wxALL, 5);
                continue;
            }
            if (row.kind == TRowKind::Check) {
                column->Add(new wxCheckBox(panel, row.id, Text(row.label), wxDefaultPosition, wxDefaultSize, 0,
                                           wxDefaultValidator, "check"),
                            0, wxALL, 3);
                continue;
            }
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            auto* label = new wxStaticText(panel, row.labelId, Text(row.label));
            // Long labels wrap beside their control instead of running under it.
            const bool list = row.kind == TRowKind::GameModeList || row.kind == TRowKind::TrapModeList;
            // Label and control share about the same width in both cases: 130 beside a list of 220
            // and 260 beside a text box of 90 each make 350.
            label->Wrap(list ? 130 : 260);
            // The label takes the spare width of the line, which pushes the controls to the right
            // edge.
            line->Add(label, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            wxWindow* control = nullptr;
            switch (row.kind) {
            case TRowKind::Text:
                control = new wxTextCtrl(panel, row.id, wxString(), wxDefaultPosition, wxSize(90, -1), 0,
                                         wxDefaultValidator, "text");
                break;
            case TRowKind::Radio: {
                const wxString entries[] = {Text(row.first), Text(row.second)};
                control = new wxRadioBox(panel, row.id, wxString(), wxDefaultPosition, wxDefaultSize, 2, entries, 1,
                                         wxRA_SPECIFY_COLS, wxDefaultValidator, "radioBox");
                break;
            }
            case TRowKind::GameModeList: {
                const std::vector<wxString>& names = GameModeChoices();
                auto* list = new wxChoice(panel, row.id, wxDefaultPosition, wxSize(220, -1), int(names.size()),
                                          names.data(), 0, wxDefaultValidator, "comboBox");
                // The first entry stands until FillFrom chooses another.
                list->SetSelection(0);
                control = list;
                break;
            }
            case TRowKind::TrapModeList: {
                wxArrayString names;
                // The names come from modes 0 to 4 in order, so the entry chosen at first below,
                // 2, is the name of mode 2.
                for (int32_t mode = 0; mode < 5; ++mode)
                    names.Add(NoNo::TrapAutosolveModeToName(mode));
                auto* list = new wxChoice(panel, row.id, wxDefaultPosition, wxSize(220, -1), names, 0,
                                          wxDefaultValidator, "comboBox");
                list->SetSelection(2);
                control = list;
                break;
            }
            // Not reached: lines, buttons and checks have left the loop body above, and the other
            // four kinds have a case. A new kind needs one too, or control stays null when it is
            // added to the line.
            default:
                break;
            }
            line->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            column->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
        }
        // Once added, the button sizer belongs to the column. An empty one has no owner and is
        // deleted here.
        if (!buttons->IsEmpty())
            column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
        else
            delete buttons;
        // From here on the panel owns the column and everything laid out in it.
        panel->SetSizer(column);
        notebook->AddPage(panel, Text(page.caption));
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(notebook, 1, wxEXPAND | wxALL, 4);
    SetSizer(outer);
}

void TGameSettingsDialog::FillFrom(const NoNo::TLevelSettings& settings)
{
    ForEachRow([&](const TRow& row) {
        // The search goes down through the notebook and its panels, so controls on pages not in
        // front are found as well.
        wxWindow* control = FindWindow(row.id);
        switch (row.kind) {
        case TRowKind::Text:
            // ChangeValue sends no text event, unlike SetValue, so filling the dialog does not
            // look like typing.
            static_cast<wxTextCtrl*>(control)->ChangeValue(std::to_string(settings.*row.value));
            break;
        case TRowKind::Check:
            static_cast<wxCheckBox*>(control)->SetValue(settings.*row.flag != 0);
            break;
        case TRowKind::Radio:
            // A value past the two entries leaves the box as it stands.
            if (settings.*row.value == 0 || settings.*row.value == 1)
                static_cast<wxRadioBox*>(control)->SetSelection(settings.*row.value);
            break;
        case TRowKind::GameModeList:
            SelectByText(*static_cast<wxChoice*>(control), NoNo::GameModeToName(settings.*row.value));
            break;
        case TRowKind::TrapModeList:
            SelectByText(*static_cast<wxChoice*>(control), NoNo::TrapAutosolveModeToName(settings.*row.value));
            break;
        default:
            break;
        }
    });
}

// Overwrites the members that have a row and leaves the others in settings as they were. Nothing
// is checked here; Confirm does that.
void TGameSettingsDialog::ReadInto(NoNo::TLevelSettings& settings) const
{
    ForEachRow([&](const TRow& row) {
        wxWindow* control = FindWindow(row.id);
        switch (row.kind) {
        case TRowKind::Text:
            // Text without a leading number reads as 0, so an emptied box means 0, and "12 s"
            // reads as 12. The converted text lives until the end of the statement, long enough
            // for atoi.
            settings.*row.value = int32_t(std::atoi(static_cast<wxTextCtrl*>(control)->GetValue().utf8_str().data()));
            break;
        case TRowKind::Check:
            settings.*row.flag = static_cast<wxCheckBox*>(control)->GetValue() ? 1 : 0;
            break;
        case TRowKind::Radio:
            // The index of the entry is the stored value, matching what FillFrom selects.
            settings.*row.value = static_cast<wxRadioBox*>(control)->GetSelection();
            break;
        case TRowKind::GameModeList:
            settings.*row.value = NoNo::GameModeFromName(SelectedText(*static_cast<wxChoice*>(control)));
            break;
        case TRowKind::TrapModeList:
            settings.*row.value = NoNo::TrapAutosolveModeFromName(SelectedText(*static_cast<wxChoice*>(control)));
            break;
        default:
            break;
        }
    });
}

// Works on a copy that is dropped on return, so a refused input changes no settings outside the
// dialog. On a problem the dialog stays open with the typed values and no result code is set.
bool TGameSettingsDialog::Confirm()
{
    NoNo::TLevelSettings checked;
    ReadInto(checked);
    const std::string problem = NoNo::CheckLevelSettings(checked);
    if (!problem.empty()) {
        ShowMessageBox(problem, GFX::TranslateText("Game Settings"),
                       GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Warning);
        return false;
    }
    // EndModal may be called only while the dialog runs modally; otherwise just the code is left
    // for the caller to read, and the window is not closed here.
    if (IsModal())
        EndModal(kOkResult);
    else
        SetReturnCode(kOkResult);
    return true;
}

void TGameSettingsDialog::OnOk(wxCommandEvent&)
{
    // The answer is not needed: after a refusal the dialog is simply still open.
    Confirm();
}

void TGameSettingsDialog::OnCancel(wxCommandEvent&)
{
    // The same choice as in Confirm, but without reading or checking the controls, so cancelling
    // works with invalid input too.
    if (IsModal())
        EndModal(kCancelResult);
    else
        SetReturnCode(kCancelResult);
}

namespace NoNo {

// Returns the message for the first rule broken, in the order below, or an empty string when all
// of them hold.
std::string CheckLevelSettings(const TLevelSettings& settings)
{
    if (settings.TotalTime < 0 || settings.TimePerGemOrTrap < 0 || settings.PaintMaxTime < 0)
        return GFX::TranslateText("Times cannot be negative.");
    // Equal lengths pass, so 5 and 5 is accepted while 5 and 4 is refused. As the minimum is not
    // negative, the maximum cannot be either.
    if (settings.MinLineLength < 0 || settings.MaxLineLength < settings.MinLineLength)
        return GFX::TranslateText("The maximum line length cannot be below the minimum line length.");
    // Both ends are allowed: 0 and 100 pass, -1 and 101 do not.
    for (const int32_t percent : {settings.MinFillRate, settings.InversionProbability})
        if (percent < 0 || percent > 100)
            return GFX::TranslateText("Percentages must lie between 0 and 100.");
    return std::string();
}

} // namespace NoNo
