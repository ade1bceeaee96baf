/*
 * Checks the include lines of a source tree against layering rules and returns each breach as a
 * violation. ReadBuildGraph turns a text listing into targets, and FindIncludeViolations uses that
 * graph to work out who owns each folder and whether a target links the owners of what it
 * includes. FindFolderOrderViolations and FindForbiddenIncludes need no graph; they scan a folder
 * tree directly. Lines are matched as text without preprocessing, so an include in an inactive #if
 * branch counts too. Nothing but constant patterns is kept between calls.
 */
#include "tests/whole/layers/IncludeDiscipline.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace layers {
namespace {
using Folders = std::map<std::string, std::vector<std::string>>; // folder -> libraries that own it

// "engine/audio/Mix.h" gives "engine/audio", and a bare file name gives an empty string. Forward
// slashes are used on every platform, so the result can serve as a key for folder ownership.
std::string ParentFolder(const std::string& file)
{
    return fs::path(file).parent_path().generic_string();
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed. An empty
    // prefix matches everything.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Only code of these folders is held to never including the game.
bool BelowTheGame(const std::string& file)
{
    return StartsWith(file, "engine/") || StartsWith(file, "platform/") || StartsWith(file, "crashreport/");
}

// Collects direct and indirect links: if app links ui and ui links core, app gets both. The
// starting target is in the result only when a link leads back to it.
std::set<std::string> LinkedClosure(const BuildGraph& graph, const std::string& name)
{
    std::set<std::string> closure;
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        const auto found = graph.find(current);
        // A link that is no target of the graph stays in the closure but leads no further.
        if (found == graph.end())
            continue;
        for (const std::string& link : found->second.links)
            if (closure.insert(link).second)
                pending.push_back(link);
    }
    return closure;
}

// A library owns the folders of its sources; one without sources owns the folder it was declared in,
// unless a library with sources owns it already.
Folders OwnedFolders(const BuildGraph& graph)
{
    Folders owners;
    for (const auto& [name, target] : graph) {
        if (!target.library)
            continue;
        // A set, so that a library with several sources in one folder is entered there once.
        std::set<std::string> folders;
        for (const std::string& source : target.sources)
            folders.insert(ParentFolder(source));
        for (const std::string& folder : folders)
            owners[folder].push_back(name);
    }
    // Runs after the first loop because it needs all owners by source to be known. Of several
    // libraries without sources declared in one folder, the first one met takes it, since the
    // folder is owned from then on.
    for (const auto& [name, target] : graph)
        if (target.library && target.sources.empty() && owners.find(target.folder) == owners.end())
            owners[target.folder].push_back(name);
    return owners;
}

std::vector<std::string> QuotedIncludes(const fs::path& file)
{
    // Spaces around the hash are allowed, but a line that starts with // does not match.
    // Angle-bracket includes are left out.
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> includes;
    // A file that cannot be opened reads as one without includes.
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, includeLine))
            includes.push_back(match[1]);
    return includes;
}

// The include as a file of the tree, relative to the root; empty when it names none.
std::string Resolve(const fs::path& root, const std::string& includingFile, const std::string& include)
{
    // The root is tried first, so it wins when the same path also exists beside the including
    // file.
    if (fs::is_regular_file(root / include))
        return fs::path(include).lexically_normal().generic_string();
    const fs::path besides = fs::path(ParentFolder(includingFile)) / include;
    // Normalizing gives each file one spelling: "../audio/Mix.h" included from
    // "engine/video/View.cpp" becomes "engine/audio/Mix.h". The ownership lookup and the set of
    // seen files depend on that.
    if (fs::is_regular_file(root / besides))
        return besides.lexically_normal().generic_string();
    return {};
}

// Walks the includes from the target's own files. Files it owns and files nobody owns are followed
// further; a file owned only by other libraries is where the walk stops and the link is checked.
void CheckTarget(const BuildGraph& graph, const Folders& owners, const fs::path& root, const BuildTarget& target,
                 std::vector<IncludeViolation>& violations)
{
    const std::set<std::string> linked = LinkedClosure(graph, target.name);
    std::vector<std::string> pending = target.sources;
    // Headers in the library's folders are added by hand, since one that no source includes would
    // otherwise go unchecked. Subfolders are not entered; they count as folders with owners of
    // their own.
    if (target.library) {
        for (const auto& [folder, libraries] : owners) {
            if (std::find(libraries.begin(), libraries.end(), target.name) == libraries.end())
                continue;
            // With an error code, a folder that cannot be opened gives an empty loop instead of an
            // exception.
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(root / folder, error))
                if (entry.is_regular_file() && entry.path().extension() == ".h")
                    pending.push_back((fs::path(folder) / entry.path().filename()).generic_string());
        }
    }
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string file = pending.back();
        pending.pop_back();
        // Headers can include each other, so each file is read once per target.
        if (!seen.insert(file).second)
            continue;
        for (const std::string& include : QuotedIncludes(root / file)) {
            // Tested on the text as written, before resolving, so it is reported even when no such
            // file exists. The continue keeps the same include from being reported a second time
            // for a missing link.
            if (BelowTheGame(file) && StartsWith(include, "game/")) {
                violations.push_back({target.name, file, include, "code below the game includes the game"});
                continue;
            }
            const std::string resolved = Resolve(root, file, include);
            // Names no file of the tree, as with a header of an outside library, so there is no
            // owner to check.
            if (resolved.empty())
                continue;
            const auto owner = owners.find(ParentFolder(resolved));
            // Such a file is compiled as part of this target, so its includes are judged against
            // this target's links.
            if (owner == owners.end() ||
                std::find(owner->second.begin(), owner->second.end(), target.name) != owner->second.end()) {
                pending.push_back(resolved);
                continue;
            }
            // When several libraries share the folder, a link to one of them is enough, direct or
            // through other libraries.
            bool declared = false;
            for (const std::string& library : owner->second)
                declared = declared || linked.count(library) != 0;
            if (!declared)
                violations.push_back(
                    {target.name, file, include,
                     "belongs to library " + owner->second.front() + ", which " + target.name + " does not link"});
        }
    }
}
} // namespace

// Reads one record per line: "target NAME TYPE FOLDER", "source NAME FILE" or "link NAME LIBRARY".
// Words are split at white space, so no name or path may contain any. Empty lines are skipped.
BuildGraph ReadBuildGraph(std::istream& in)
{
    BuildGraph graph;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        if (kind == "target") {
            // Indexing creates the entry on first mention, so source and link lines may come
            // before their target line.
            BuildTarget& target = graph[name];
            std::string type;
            words >> type >> target.folder;
            target.name = name;
            target.library = type == "library";
        } else if (kind == "source") {
            std::string file;
            words >> file;
            graph[name].sources.push_back(file);
        } else if (kind == "link") {
            std::string link;
            words >> link;
            graph[name].links.push_back(link);
        } else {
            // An unknown first word stops the reading, so no record is dropped unnoticed.
            throw std::runtime_error("unknown line in the build graph: " + line);
        }
    }
    return graph;
}

std::vector<IncludeViolation> FindIncludeViolations(const BuildGraph& graph, const fs::path& root)
{
    const Folders owners = OwnedFolders(graph);
    std::vector<IncludeViolation> violations;
    for (const auto& [name, target] : graph)
        CheckTarget(graph, owners, root, target, violations);
    return violations;
}

std::vector<IncludeViolation> FindFolderOrderViolations(const fs::path& root, const std::string& base,
                                                        const std::string& target, const FolderRanks& ranks)
{
    // The rank is the position in the list, with 0 at the bottom. A folder may include folders of
    // lower ranks; one named twice keeps its last rank.
    std::map<std::string, size_t> rankOf;
    for (size_t rank = 0; rank < ranks.size(); ++rank)
        for (const std::string& folder : ranks[rank])
            rankOf[folder] = rank;
    // The first folder below base that the path lies in; empty for a file of base itself or outside it.
    const auto folderOf = [&base](const std::string& file) -> std::string {
        // The added slash keeps base "game" from matching "gametools/A.h". Below it,
        // "game/ui/menu/List.h" gives "ui", while "game/Main.cpp" gives an empty string.
        if (!StartsWith(file, base + "/"))
            return {};
        const std::string rest = file.substr(base.size() + 1);
        const size_t slash = rest.find('/');
        return slash == std::string::npos ? std::string() : rest.substr(0, slash);
    };

    struct Include
    {
        std::string file, include, from, to;
    };
    std::vector<Include> across; // between two different folders below base
    std::vector<IncludeViolation> violations;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / base))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory iteration has no fixed order; sorting makes the report come out the same each
    // time.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string from = folderOf(file);
        if (from.empty())
            continue;
        // The empty include marks a breach of the file itself. Skipping its includes also means
        // that every source folder collected below has a rank, which the later rankOf.at relies
        // on.
        if (rankOf.count(from) == 0) {
            violations.push_back({target, file, "", "lies in " + base + "/" + from + ", which no rank names"});
            continue;
        }
        for (const std::string& include : QuotedIncludes(root / file)) {
            const std::string to = folderOf(Resolve(root, file, include));
            if (!to.empty() && to != from)
                across.push_back({file, include, from, to});
        }
    }

    // All directions are gathered before judging, because a breach within one rank shows only once
    // the opposite include is known.
    std::set<std::pair<std::string, std::string>> arrows;
    for (const Include& include : across)
        arrows.insert({include.from, include.to});
    for (const Include& include : across) {
        const auto to = rankOf.find(include.to);
        if (to == rankOf.end())
            continue; // reported with the folder's own files
        const size_t fromRank = rankOf.at(include.from);
        // With core at rank 0 and ui and sound at rank 1, core including ui is a breach and ui
        // including core is not. An include from ui to sound passes until sound also includes ui;
        // then the includes of both sides are reported.
        if (to->second > fromRank)
            violations.push_back(
                {target, include.file, include.include, "reaches up from " + include.from + " to " + include.to});
        else if (to->second == fromRank && arrows.count({include.to, include.from}) != 0)
            violations.push_back(
                {target, include.file, include.include,
                 "ties " + include.from + " and " + include.to + ", which include each other both ways"});
    }
    return violations;
}

// Checks only the includes written in the folder's own files, in quotes or angle brackets, without
// following them into other files.
std::vector<IncludeViolation> FindForbiddenIncludes(const fs::path& root, const std::string& folder,
                                                    const std::string& target,
                                                    const std::vector<std::string>& forbidden)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // Returns the first matching prefix in list order, as a pointer into the caller's list, or
    // null when none matches.
    const auto forbiddenPrefix = [&forbidden](const std::string& name) -> const std::string* {
        for (const std::string& prefix : forbidden)
            if (!name.empty() && StartsWith(name, prefix))
                return &prefix;
        return nullptr;
    };
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    std::vector<IncludeViolation> violations;
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, includeLine))
                continue;
            const std::string include = match[2];
            // Only a quoted include is resolved against the tree; one in angle brackets is judged
            // by its text alone.
            const std::string resolved = match[1] == "\"" ? Resolve(root, file, include) : std::string();
            const std::string* prefix = forbiddenPrefix(include);
            // The second try catches relative paths: "../../platform/Window.h" in
            // "game/ui/Menu.cpp" resolves to "platform/Window.h" and so meets the prefix
            // "platform/".
            if (prefix == nullptr)
                prefix = forbiddenPrefix(resolved);
            if (prefix != nullptr)
                violations.push_back(
                    {target, file, include, "reaches " + *prefix + ", which " + folder + " never may"});
        }
    }
    return violations;
}

std::string Describe(const IncludeViolation& violation)
{
    // Without an include the breach concerns the file's place, so no include line is quoted.
    if (violation.include.empty())
        return violation.file + " (target " + violation.target + ") " + violation.reason;
    return violation.file + " (target " + violation.target + "): #include \"" + violation.include + "\" " +
           violation.reason;
}

// Puts each violation on a line of its own; no violations give an empty string.
std::string Report(const std::vector<IncludeViolation>& violations)
{
    std::string text;
    for (const auto& violation : violations)
        text += Describe(violation) + "\n";
    return text;
}

// Creates missing folders first, since opening a stream does not, and replaces what the file held.
// The temporary stream closes at the end of its statement, so the text is written out before the
// function returns.
void WriteFile(const std::filesystem::path& root, const std::string& file, const std::string& text)
{
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
}
} // namespace layers
