#include "engine/foundation/SystemHelpers.h"

#include "engine/foundation/Translation.h"

std::string GetVersionString()
{
    return "1.402";
}

std::string GetTranslatedGameName()
{
    static const std::string name = TranslateText("Marrowdale");
    return name;
}

std::string GetSystemInformationText()
{
    return " Version: " + GetTranslatedGameName() + " " + GetVersionString() + "\n";
}
