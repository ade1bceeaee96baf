#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/translation.h>

// The toolkit's translations, loaded only from the folders the program names (its installed data),
// never from the current folder, and only after the catalog passed CheckMessageCatalog. A refused
// catalog is reported once and left out, so its texts stay in English. Shared by the game and the
// crash-report program.
namespace platform {

class CheckedCatalogLoader : public wxTranslationsLoader
{
public:
    using Report = std::function<void(const std::string& line)>;

    // Each folder holds "<lang>/<domain>.mo" or "<lang>/LC_MESSAGES/<domain>.mo".
    CheckedCatalogLoader(std::vector<std::string> folders, Report report);

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

    // The catalog of the bytes, or null (with the reason in `problem`) when they are no sound catalog.
    static wxMsgCatalog* CatalogFromBytes(const std::string& bytes, const wxString& domain, std::string& problem);

private:
    std::vector<std::string> m_folders;
    Report m_report;
};

} // namespace platform
