#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/PictureCutter.h"

namespace GFX {

class TResArchiver;
class TResManager;
class TScriptParser;

// Builds a script's pictures at a second scale beside the one in use (the next board's scale while the
// screen on show still draws at the current one), whole or in short pieces, and reads a kept scale into
// the scratch registry. It parses with the resource builder's parser and sets the builder's script state
// (the fields below) aside while it works, putting it back however the work ends.
//
// Main thread only.
class TScaleAhead
{
public:
    // The resource builder's state for the script in use, which a build ahead sets aside.
    struct TScriptState
    {
        std::string& cacheFolder;
        std::shared_ptr<TResArchiver>& archive;
        bool& buildMode;
        // Set while a build ahead parses: a failure there must not discard the cache in use.
        bool& buildingAhead;
        // Set while PlanScript reads: the hooks only note the source pictures.
        bool& planning;
    };
    // parser: the resource builder, whose hooks register and build what a parse finds.
    TScaleAhead(TScriptParser& parser, TPictureCutter& pictures, TScriptState state);
    TScaleAhead(const TScaleAhead&) = delete;
    TScaleAhead& operator=(const TScaleAhead&) = delete;

    // What one piece of a build ahead did.
    enum class TAheadPiece
    {
        // Planned the script's source pictures, or made one of them: more pieces follow.
        More,
        // Built the script at the scale (BuildScaleAhead, with the pictures made by the pieces before).
        Built,
        // Nothing to build (the scale is ready), or the build failed.
        Nothing
    };

    // See TResourceBuilder: the builder's entry points of the same names forward here.
    bool BuildScaleAhead(const std::string& scriptName, float scale);
    TAheadPiece BuildScaleAheadPiece(const std::string& scriptName, float scale);
    std::vector<TPictureJob> PlanScript(const std::string& scriptName, float scale);
    bool HasScaleReady(const std::string& scriptName, float scale) const;
    std::shared_ptr<TResArchiver> LoadKeptScaleIntoScratch(const std::string& scriptName, float scale);
    // How many scripts BuildScaleAhead built.
    uint64_t GetScalesBuiltAhead() const { return m_builtAhead; }

private:
    TResManager& Manager() const;
    // The builder's state for the script in use, set aside while another scale is built or read.
    struct TInUse;

    TScriptParser& m_parser;
    TPictureCutter& m_pictures;
    std::string& m_cacheFolder;
    std::shared_ptr<TResArchiver>& m_archive;
    bool& m_buildMode;
    bool& m_buildingAhead;
    bool& m_planning;
    uint64_t m_builtAhead = 0;
    // The build ahead in pieces under way.
    struct TAheadPieces
    {
        std::string scriptName;
        std::string scaleText;
        std::vector<TPictureJob> jobs;
        std::size_t next = 0;
    };
    std::optional<TAheadPieces> m_pieces;
};

} // namespace GFX
