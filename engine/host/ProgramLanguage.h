#pragma once

#include <string>

namespace GFX {

// The program's language: the one given on the command line ("-l de"), replaced by a file
// "overridenlanguage" in the install folder, else the system's; and the locale and catalog lookup
// set up for it.
class TProgramLanguage
{
public:
    static void SetOverride(const std::string& language);
    static const std::string& GetOverride();
    // Chooses the language and sets up the program's locale and its catalog lookup, which stays
    // registered until the program ends, as texts are still looked up then.
    static void SetUp();
};

} // namespace GFX
