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
