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

    // Builds the script's pictures at the scale into its graphics cache as a kept scale (TScaleStash)
    // and registers nothing: the resources, the archive and the cache folder in use stay as they are,
    // and a later LoadResourceScript at that scale takes the pictures back without building. False
    // when nothing was built: the scale is ready already, or the script failed (logged; the load at
    // that scale meets the failure itself).
    bool BuildScaleAhead(const std::string& scriptName, float scale);
    // BuildScaleAhead in pieces, each a short frame's work, for a tick each: the first plans the
    // script's source pictures (reading its text only), each piece makes one large picture or a few
    // small ones (decoded, resized, converted), and the last builds the script, finding them made.
    // Called again with the same script and scale until it says Built or Nothing; another script or
    // scale starts anew.
    TAheadPiece BuildScaleAheadPiece(const std::string& scriptName, float scale);
    // The source pictures that building the script at the scale makes, in the order it makes them,
    // found by reading the script without making or registering anything. Empty when the script
    // cannot be read.
    std::vector<TPictureJob> PlanScript(const std::string& scriptName, float scale);
    // Whether LoadResourceScript at the scale would find the script's pictures built, in use or kept.
    bool HasScaleReady(const std::string& scriptName, float scale) const;
    // Registers the script's pictures of a kept scale (one BuildScaleAhead or a switch left) into the
    // resource manager's scratch registry, which must stand, reading them where they are kept: nothing
    // moves, the script's resources in use stay registered in the real registry. The archive the new
    // resources read from, to be held until the scratch registry has ended; null when that scale is
    // not kept or the script failed.
    std::shared_ptr<TResArchiver> LoadKeptScaleIntoScratch(const std::string& scriptName, float scale);
    // How many scripts BuildScaleAhead built.
    uint64_t GetScalesBuiltAhead() const { return m_builtAhead; }

private:
    TResManager& Manager() const;
    // A build ahead under way: its script parsed into a folder of its own, its stores put off or done.
    struct TAheadBuild;
    // Parses the script at the scale into a new folder beside the kept scales; with deferStores the
    // cutting and storing is left in the build's list. Null when the script failed (the folder gone).
    std::unique_ptr<TAheadBuild> StartBuild(const std::string& scriptName, float scale, bool deferStores);
    // Some of the build's stores put off, about a piece's worth; false once none is left. A store that
    // fails ends the build.
    bool RunStores(TAheadBuild& build);
    // The build's log and index written and its folder kept under its scale. False when it failed.
    bool FinishBuild(TAheadBuild& build);
    // The pictures of the piece: one large source decoded (or copied out of the memo), or a copy of it
    // given to the memo, or its pixel work; or small ones together.
    // False when none was left to make.
    bool MakePictures();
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
        TAheadPieces(std::string script, std::string scale, std::vector<TPictureJob> planned);
        ~TAheadPieces();
        TAheadPieces(TAheadPieces&&) noexcept;
        TAheadPieces& operator=(TAheadPieces&&) noexcept;

        std::string scriptName;
        std::string scaleText;
        std::vector<TPictureJob> jobs;
        std::size_t next = 0;
        // How far the work on the source of jobs[next], a large one, has come: a piece each.
        enum class TSourceStep
        {
            None,
            Held,
            Remembered
        };
        TSourceStep sourceStep = TSourceStep::None;
        // Once all pictures are made: the script parsed, its stores under way.
        std::unique_ptr<TAheadBuild> build;
    };
    std::optional<TAheadPieces> m_pieces;
};

} // namespace GFX
