#pragma once

#include <cstdint>
#include <string>

#include "engine/menus/SimpleMenuState.h"
#include "game/model/ProfileState.h"

namespace NoNo {

// The testers' screen of a pre-release build: one button opens the testers' survey in the web
// browser with the player's progress filled in, the other ends the game.
class S600_Betatest : public GFX::TSimpleMenuState
{
public:
    // The survey server is a setting, so that a test round can use its own; only an https address of
    // a bare server (no path, query, user or blanks) is used, anything else falls back to the default.
    static constexpr const char* kServerSetting = "BetaSurveyServer";
    static constexpr const char* kDefaultServer = "https://www.velmoor.example";
    static constexpr const char* kSurveyPath = "/cgi-bin/betasurvey.pl";

    S600_Betatest();

    void BuildScreen() override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;

    // The survey's query for the profile: every value is written as the server reads it, the
    // profile's text percent-encoded so that it stays one value.
    static std::string BuildSurveyQuery(const TProfileState& profile, const std::string& languageCode,
                                        int32_t screenWidth, int64_t processorMegahertz);
    // The server as the setting names it when it is an https address of a bare server, else empty.
    static std::string AcceptedServer(const std::string& setting);
    // The whole address the browser is given.
    static std::string SurveyAddress(const std::string& server, const std::string& query);

private:
    void TakeSurvey();
};

} // namespace NoNo
