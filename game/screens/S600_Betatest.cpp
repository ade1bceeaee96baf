/*
 * Offers the testers' survey and opens it in the browser with the player's progress in the
 * address. TakeSurvey leads the way: it needs a current profile, settles on a server, has the
 * query built and joins both into one address. The helpers for query, server and address work on
 * their arguments alone, so they can be used without a screen.
 */
#include "game/screens/S600_Betatest.h"

#include <cctype>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/host/GameBase.h"
#include "engine/render/BlitSurface.h"
#include "game/screens/ScreenServices.h"
#include "platform/CpuId.h"

namespace NoNo {
namespace {

// Everything but the unreserved characters of an address is written as %XX, so no '&', '=' or
// '#' of a stored text can add or cut a value.
std::string PercentEncoded(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // The unsigned value is needed twice: isalnum must not get a negative number, and the
        // shift must give an index from 0 to 15. '&' is 0x26, so it becomes "%26".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return encoded;
}

// Without a main log the line is dropped silently.
void Log(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

} // namespace

S600_Betatest::S600_Betatest() : TSimpleMenuState("s600_betatest") {}

void S600_Betatest::BuildScreen()
{
    // A screen that already exists is kept, so a repeated call does not build it anew.
    if (GetScreen() == nullptr)
        TSimpleMenuState::BuildScreen();
}

void S600_Betatest::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    if (tag == "quit")
        RequestGameQuit();
    else if (tag == "takesurvey")
        TakeSurvey();
}

std::string S600_Betatest::BuildSurveyQuery(const TProfileState& profile, const std::string& languageCode,
                                            int32_t screenWidth, int64_t processorMegahertz)
{
    std::string query = "rm=ShowMarrowdaleSignupForm";
    // Every language other than "de" gets the English form.
    query += languageCode == "de" ? "&lang=german" : "&lang=english";
    // The cast writes a negative value as a large one: -1 would appear as 4294967295.
    query += "&l9=" + std::to_string(static_cast<uint32_t>(profile.currentLevel));
    query += "&pm=" + std::to_string(profile.mistakeCounter);
    query += "&ra=" + std::to_string(profile.rank);
    query += "&sco=" + std::to_string(static_cast<uint32_t>(profile.totalScore));
    query += "&l6=" + std::to_string(profile.keptValue1);
    query += "&tut=" + std::to_string(profile.tutorialReOffers);
    query += "&tud=" + std::to_string(profile.keptValue3);
    query += "&scr=" + std::to_string(screenWidth);
    // A negative clock reading is sent as 0 instead of wrapping to a huge number.
    query += "&cp=" + std::to_string(static_cast<uint32_t>(processorMegahertz < 0 ? 0 : processorMegahertz));
    query += "&te=" + std::to_string(profile.GetTempleOfLevel());
    // This is the only free text in the query. The other values are numbers or fixed words and
    // need no encoding.
    query += "&fl=" + PercentEncoded(profile.reservedText);
    query += "&gu=" + std::to_string(profile.guessCounter);
    return query;
}

// Returns the scheme and host without a closing slash, or an empty string when the setting is
// refused.
std::string S600_Betatest::AcceptedServer(const std::string& setting)
{
    const std::string scheme = "https://";
    // The comparison is exact: a scheme in capitals, or a setting shorter than the scheme, is
    // refused.
    if (setting.compare(0, scheme.size(), scheme) != 0)
        return std::string();
    std::string host = setting.substr(scheme.size());
    // One closing slash is forgiven, so "host:8443/" becomes "host:8443". A second slash would
    // remain and be refused below.
    if (!host.empty() && host.back() == '/')
        host.pop_back();
    if (host.empty())
        return std::string();
    // Letters, digits, dots, hyphens and colons pass. A path, a user name with '@' or a query of
    // its own is refused, because the survey's path is appended directly to the result.
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) == 0 && c != '.' && c != '-' && c != ':')
            return std::string();
    }
    return scheme + host;
}

std::string S600_Betatest::SurveyAddress(const std::string& server, const std::string& query)
{
    return server + kSurveyPath + "?" + query;
}

void S600_Betatest::TakeSurvey()
{
    // Without a current player there are no values to send, so the attempt is logged and no
    // browser opens.
    const TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr) {
        Log("Survey not opened: no current player");
        return;
    }
    GFX::TGameBase* host = GetScreenHost();
    // These values stand when there is no host: the default server and a width of 0.
    std::string server = kDefaultServer;
    int32_t width = 0;
    if (host != nullptr) {
        // The setting is registered with its default before it is read.
        host->GetSettings().Register(kServerSetting, kDefaultServer);
        const std::string setting = host->GetSettings().Get(kServerSetting);
        server = AcceptedServer(setting);
        // A refused setting does not stop the survey: it is logged and replaced by the default.
        if (server.empty()) {
            Log("The survey server \"" + setting + "\" is no https address of a server; the default is used");
            server = kDefaultServer;
        }
        if (GFX::TBlitSurface* surface = host->GetScreenSurface())
            width = surface->GetWidth();
    }
    const std::string query = BuildSurveyQuery(*profile, GetLanguageCode(), width, platform::ReadProcessorMegahertz());
    Log("Opening the testers' survey");
    // The query is encoded already: the browser launcher gets the finished address.
    OpenUrlInBrowser(SurveyAddress(server, query), false, "");
}

} // namespace NoNo
