#pragma once

// The game's own message catalog (data/po/<lang>.po) as the text lookup of a test: what a player of
// that language reads. Catalog texts are UTF-8, the code's texts Windows-1252.
#include <map>
#include <string>

#include "tests/support/PoCatalog.h"
#include "tests/support/ScopedHooks.h"

namespace playtest {

// Registers the catalog of the language as the game's text lookup for its lifetime. A text the
// catalog lacks comes back marked, so a test sees it.
class TCatalogTranslator
{
public:
    explicit TCatalogTranslator(const std::string& language)
        : m_catalog(testsupport::ReadPoCatalog(std::string(MARROWDALE_SOURCE_DIR) + "/data/po/" + language + ".po")),
          m_translator([this](const std::string& source) {
              const auto found = m_catalog.find(testsupport::Windows1252ToUtf8(source));
              return found != m_catalog.end() ? testsupport::Utf8ToWindows1252(found->second) : "[missing] " + source;
          })
    {
    }

private:
    std::map<std::string, std::string> m_catalog;
    testsupport::ScopedTextTranslator m_translator;
};

} // namespace playtest
