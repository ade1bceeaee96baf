#include "engine/foundation/DamagedDataFile.h"

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"

namespace GFX {

std::string DamagedDataFileText(const std::string& path, const std::string& reason)
{
    // The reason is the reader's own (English) words; what it means for the player is said in the
    // player's language, with the file named there too.
    const std::string advice = ReplaceAll(
        TranslateText("The game cannot go on without its file <FILE>, which is damaged or missing. Installing "
                      "the game anew repairs it."),
        "<FILE>", path);
    // Readers that speak of a fatal error themselves are not made to say it twice.
    const std::string ownWord = "Fatal error: ";
    const std::string what = reason.rfind(ownWord, 0) == 0 ? reason.substr(ownWord.size()) : reason;
    return TranslateText("Fatal Error: ") + what + "\n\n" + advice;
}

void EndOnDamagedDataFile(const std::string& path, const std::string& reason)
{
    ShowMessageBox(DamagedDataFileText(path, reason), "Fatal Parse Exception",
                   MessageBoxButtons::Ok | MessageBoxIcon::Warning);
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        log->WriteLine("LOADING DATA FROM " + path + " FAILED! ERROR REASON: " + reason);
        log->Flush();
    }
    throw TDamagedDataException("the data file " + path + " is damaged: " + reason);
}

} // namespace GFX
