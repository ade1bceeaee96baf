#include "crashreport/ArgumentText.h"
#include "crashreport/Kestrany.h"

#include <string>
#include <vector>

using crashreport::CKestrany;
wxIMPLEMENT_APP_NO_MAIN(CKestrany);

int main(int argc, char** argv)
{
    // The toolkit would decode the arguments in the encoding of the player's locale: it garbles every character
    // beyond ASCII where that locale is missing or is not a UTF-8 one, and gives up on a path that is not text in
    // it at all. So they go in as text that gives back their exact bytes.
    std::vector<std::wstring> storage;
    storage.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        storage.push_back(crashreport::ArgumentToText(argv[i]).ToStdWstring());
    std::vector<wchar_t*> wideArguments;
    for (std::wstring& argument : storage)
        wideArguments.push_back(argument.data());
    wideArguments.push_back(nullptr);
    int wideCount = argc;
    return wxEntry(wideCount, wideArguments.data());
}
