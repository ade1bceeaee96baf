#include "platform/catalogs/CheckedCatalogLoader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <wx/buffer.h>
#include <wx/log.h>

#include "platform/catalogs/MessageCatalogCheck.h"

namespace platform {
namespace {

bool IsFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// At most one byte more than a catalog may have, so an oversized file is recognised without
// reading all of it. Read in pieces: a buffer of the largest size, made ready ahead, would cost
// every start the clearing of megabytes for a catalog of some kilobytes.
bool ReadLimited(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    constexpr std::size_t kPiece = std::size_t(64) << 10;
    bytes.clear();
    while (in && bytes.size() <= kMaxMessageCatalogBytes) {
        const std::size_t had = bytes.size();
        bytes.resize(had + std::min(kPiece, kMaxMessageCatalogBytes + 1 - had));
        in.read(bytes.data() + had, std::streamsize(bytes.size() - had));
        bytes.resize(had + std::size_t(in.gcount()));
    }
    return !in.bad();
}

std::string WithSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() != '/' ? folder + "/" : folder;
}

} // namespace

CheckedCatalogLoader::CheckedCatalogLoader(std::vector<std::string> folders, Report report)
    : m_folders(std::move(folders)), m_report(std::move(report))
{
}

wxMsgCatalog* CheckedCatalogLoader::CatalogFromBytes(const std::string& bytes, const wxString& domain,
                                                     std::string& problem)
{
    problem = CheckMessageCatalog(bytes);
    if (!problem.empty())
        return nullptr;
    wxCharBuffer data(bytes.size());
    std::memcpy(data.data(), bytes.data(), bytes.size());
    // The toolkit's own complaints (a header it does not like) go nowhere; a null catalog says enough.
    wxLogNull quiet;
    wxMsgCatalog* catalog = wxMsgCatalog::CreateFromData(data, domain);
    if (catalog == nullptr)
        problem = "the toolkit could not read the catalog";
    return catalog;
}

wxMsgCatalog* CheckedCatalogLoader::LoadCatalog(const wxString& domain, const wxString& lang)
{
    const std::string name = domain.ToStdString() + ".mo";
    const std::string language = lang.ToStdString();
    for (const std::string& folder : m_folders) {
        for (const std::string& place :
             {WithSlash(folder) + language + "/LC_MESSAGES/" + name, WithSlash(folder) + language + "/" + name}) {
            if (!IsFile(place))
                continue;
            std::string bytes;
            std::string problem;
            wxMsgCatalog* catalog = nullptr;
            if (!ReadLimited(place, bytes))
                problem = "the file cannot be read";
            else
                catalog = CatalogFromBytes(bytes, domain, problem);
            if (catalog != nullptr)
                return catalog;
            if (m_report)
                m_report("The message catalog " + place + " was refused (" + problem + "); its texts stay in English");
            // The first catalog found is the one meant: a damaged one is not replaced by one further away.
            return nullptr;
        }
    }
    return nullptr;
}

wxArrayString CheckedCatalogLoader::GetAvailableTranslations(const wxString& domain) const
{
    wxArrayString languages;
    const std::string name = domain.ToStdString() + ".mo";
    for (const std::string& folder : m_folders) {
        wxArrayString candidates;
        const std::string base = WithSlash(folder);
        if (!IsFolder(base))
            continue;
        for (const char* language : {"en", "de", "es", "fr", "it", "nl", "pt", "sv"}) {
            const std::string folderOfLanguage = base + language + "/";
            if ((IsFile(folderOfLanguage + name) || IsFile(folderOfLanguage + "LC_MESSAGES/" + name)) &&
                languages.Index(language) == wxNOT_FOUND)
                languages.Add(language);
        }
    }
    return languages;
}

} // namespace platform
