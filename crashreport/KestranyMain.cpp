#include "crashreport/Kestrany.h"

#include <vector>

using crashreport::CKestrany;
wxIMPLEMENT_APP_NO_MAIN(CKestrany);

int main(int argc, char** argv)
{
    // The game passes its paths and its name as UTF-8. The toolkit would decode them in the encoding of the
    // player's locale, and garble every character beyond ASCII where that locale is missing from the C library or
    // is not a UTF-8 one. So they are decoded here; only what is not UTF-8 is left to the locale.
    std::vector<wxString> arguments;
    for (int i = 0; i < argc; ++i) {
        wxString argument = wxString::FromUTF8(argv[i]);
        if (argument.empty() && *argv[i] != '\0')
            argument = wxString(argv[i]);
        arguments.push_back(argument);
    }
    std::vector<wchar_t*> wideArguments;
    std::vector<std::wstring> storage;
    storage.reserve(arguments.size());
    for (const wxString& argument : arguments)
        storage.push_back(argument.ToStdWstring());
    for (std::wstring& argument : storage)
        wideArguments.push_back(argument.data());
    wideArguments.push_back(nullptr);
    int wideCount = argc;
    return wxEntry(wideCount, wideArguments.data());
}
