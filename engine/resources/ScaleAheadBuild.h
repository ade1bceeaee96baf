#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/PictureCutter.h"
#include "engine/resources/ScaleAhead.h"

namespace GFX {

// A build ahead under way: the script parsed at the scale into a folder beside the kept scales, under
// a name that is none of theirs; the cuts and stores its parse put off run later, in order. A build
// that is let go before it was kept takes its folder with it.
struct TScaleAhead::TAheadBuild
{
    TAheadBuild(std::string script, float buildScale);
    ~TAheadBuild();
    TAheadBuild(const TAheadBuild&) = delete;
    TAheadBuild& operator=(const TAheadBuild&) = delete;

    std::string scriptName;
    float scale;
    std::string scaleText;
    std::filesystem::path folder;
    // Its build log's line, as the parse left the parser.
    std::string logLine;
    std::shared_ptr<TResArchiver> archive;
    std::vector<TPictureCutter::TDeferredStore> stores;
    std::size_t nextStore = 0;
    // Moved among the kept scales: the folder is theirs now.
    bool kept = false;
};

} // namespace GFX
