#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

// Checks every target's includes against the targets it links (directly or through them).
namespace layers {
struct BuildTarget
{
    std::string name;
    bool library = false;
    std::string folder;               // relative to the repository root
    std::vector<std::string> sources; // relative to the repository root
    std::vector<std::string> links;   // project targets only
};

using BuildGraph = std::map<std::string, BuildTarget>;

// Reads the lines "target <name> <library|executable> <folder>", "source <name> <file>" and
// "link <name> <target>"; throws std::runtime_error on a line it does not know.
BuildGraph ReadBuildGraph(std::istream& in);

struct IncludeViolation
{
    std::string target;
    std::string file;    // the file that holds the include
    std::string include; // as written
    std::string reason;
};

// A file's includes are checked for the target that builds it; a header is checked for the library whose
// folder holds it. A header in a folder no library owns (a test's helper) is checked as part of every target
// that includes it. Includes that name no file in the tree (generated ones) are not looked at, except
// that the engine, the platform and the crash-report program may never name the game.
std::vector<IncludeViolation> FindIncludeViolations(const BuildGraph& graph, const std::filesystem::path& root);

// The subfolders of one library folder, in ranks from the bottom up. A file may include its own folder's
// files and those of folders of a lower rank; folders of one rank may include each other one way only.
// A subfolder that no rank names is a violation too, so a new folder has to be placed.
using FolderRanks = std::vector<std::vector<std::string>>;

// Every include of a file below base (relative to root) that breaks the ranks; target names the library.
std::vector<IncludeViolation> FindFolderOrderViolations(const std::filesystem::path& root, const std::string& base,
                                                        const std::string& target, const FolderRanks& ranks);

// Every include of a file below folder (relative to root), quoted or in angle brackets, that begins with
// one of the forbidden prefixes, as written or as the file it names ("../" resolved): what the folder may
// never reach, whatever its target links. A prefix names a folder with its slash ("engine/render/") or
// the start of a name ("SDL": "SDL.h", "SDL/SDL.h", "SDL_mixer.h").
std::vector<IncludeViolation> FindForbiddenIncludes(const std::filesystem::path& root, const std::string& folder,
                                                    const std::string& target,
                                                    const std::vector<std::string>& forbidden);

std::string Describe(const IncludeViolation& violation);
// Every violation described, a line each: what a failing test prints.
std::string Report(const std::vector<IncludeViolation>& violations);

// A source file of a made-up tree the tests check the rules on, its folders made.
void WriteFile(const std::filesystem::path& root, const std::string& file, const std::string& text);
} // namespace layers
