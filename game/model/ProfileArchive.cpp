/*
 * Turns a progress record into the bytes of a profile file and back. Write sends the fields
 * through a Writer, and Read fetches them through a Reader in the same order. The bytes hold no
 * field names, so order and class versions alone give them meaning. Both sides remember which
 * classes they have met, because class information stands only before a class's first object.
 * Write stores the current versions, while Read also takes older ones and fills in what they lack.
 * Damaged input ends in a TProfileArchiveException.
 */
#include "game/model/ProfileArchive.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace NoNo {
namespace {

constexpr std::string_view kSignature = "serialization::archive";
constexpr uint8_t kLibraryVersion = 3;
constexpr std::array<uint8_t, 4> kTypeSizes = {4, 4, 4, 8}; // int, long, float, double

// Classes that carry class information (a tracking flag and a version byte) before their first
// object in the archive. Sequences of plain numbers carry none.
enum ClassId
{
    kProgressClass,
    kProfileMapClass,
    kProfilePairClass,
    kStringClass,
    kProfileClass,
    kLevelProgressClass,
    kHighScoreTableClass,
    kHighScoreClass,
    kClassCount
};

// Indexed by ClassId, so the entries must stay in the order of the enum. The ids themselves are
// not stored. The number here is both what the Writer stores and the highest version the Reader
// accepts.
constexpr uint8_t kCurrentVersions[kClassCount] = {
    ProfileArchive::kProgressVersion,      0, 0, 0, ProfileArchive::kProfileVersion,
    ProfileArchive::kLevelProgressVersion, 0, 0};

class Writer
{
public:
    void Byte(uint8_t value) { m_bytes.push_back(char(value)); }
    void Int(int32_t value) { Unsigned(uint32_t(value)); }
    void Unsigned(uint32_t value)
    {
        // Lowest byte first, whatever the machine's own order: 258 is stored as 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            Byte(uint8_t(value >> shift));
    }
    void RawString(const std::string& text)
    {
        Unsigned(uint32_t(text.size()));
        m_bytes += text;
    }
    void ClassInfo(ClassId id)
    {
        // One Writer must serve the whole archive: a second one would start with nothing seen and
        // repeat the two bytes where the Reader expects data.
        if (m_seen[id])
            return;
        m_seen[id] = true;
        Byte(0); // not tracked
        Byte(kCurrentVersions[id]);
    }
    void String(const std::string& text)
    {
        ClassInfo(kStringClass);
        RawString(text);
    }
    void Numbers(const std::vector<int32_t>& values)
    {
        Unsigned(uint32_t(values.size()));
        for (int32_t value : values)
            Int(value);
    }
    // Moves the bytes out, so the Writer is finished after this call.
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
    std::array<bool, kClassCount> m_seen{};
};

// Walks the bytes once from front to back. It only views them, so the caller's buffer must outlive
// it. Each read checks the bytes left before it touches them and throws through Fail if they don't
// suffice.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Left() const { return m_bytes.size() - m_position; }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw TProfileArchiveException("The profile file is damaged: " + what + " at byte " +
                                       std::to_string(m_position));
    }
    void Need(std::size_t count, const char* what) const
    {
        // Compared with what is left rather than added to the position, so that a huge length from
        // the file can't overflow the sum.
        if (count > Left())
            Fail(std::string("it ends inside ") + what);
    }
    uint8_t Byte(const char* what = "a byte")
    {
        Need(1, what);
        return uint8_t(m_bytes[m_position++]);
    }
    uint32_t Unsigned(const char* what = "a number")
    {
        Need(4, what);
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= uint32_t(uint8_t(m_bytes[m_position++])) << shift;
        return value;
    }
    int32_t Int(const char* what = "a number") { return int32_t(Unsigned(what)); }
    std::string RawString(const char* what = "a text")
    {
        const uint32_t length = Unsigned(what);
        // Checked before the text is built, because substr would quietly return a shorter one at
        // the end of the data.
        Need(length, what);
        std::string text(m_bytes.substr(m_position, length));
        m_position += length;
        return text;
    }
    // The version of the class, read before its first object.
    uint8_t ClassInfo(ClassId id)
    {
        // Later objects carry no class information and take the version of the first: with three
        // profiles in a file, only the first is preceded by the two bytes, and all three are read
        // as that version.
        if (m_seen[id])
            return m_versions[id];
        const uint8_t tracking = Byte("class information");
        const uint8_t version = Byte("class information");
        if (tracking != 0)
            Fail("a tracked class");
        // A record stores no length, so the fields of a newer version could be neither understood
        // nor skipped. Older versions pass and are handled by the version checks of the read
        // functions.
        if (version > kCurrentVersions[id])
            Fail("unknown class version " + std::to_string(version));
        m_seen[id] = true;
        m_versions[id] = version;
        return version;
    }
    std::string String()
    {
        ClassInfo(kStringClass);
        return RawString();
    }
    // A count of elements of at least minimumSize bytes each, checked against the bytes left.
    uint32_t Count(std::size_t minimumSize, const char* what)
    {
        const uint32_t count = Unsigned(what);
        // Runs before the caller allocates anything for the elements. With 100 bytes left and 4
        // bytes per element, a count of 26 or more is refused. Dividing avoids the overflow that
        // count times size could give.
        if (minimumSize > 0 && count > Left() / minimumSize)
            Fail(std::string("a count of ") + what + " beyond the end of the file");
        return count;
    }
    std::vector<int32_t> Numbers(const char* what)
    {
        const uint32_t count = Count(4, what);
        std::vector<int32_t> values(count);
        for (int32_t& value : values)
            value = Int(what);
        return values;
    }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
    std::array<bool, kClassCount> m_seen{};
    std::array<uint8_t, kClassCount> m_versions{};
};

// Fields added in later versions follow the twelve numbers of the oldest one. Changing the order
// here means changing ReadLevelProgress in the same way, as nothing in the bytes would reveal a
// mismatch between two numbers.
void WriteLevelProgress(Writer& out, const TCurrentLevelProgress& progress)
{
    out.ClassInfo(kLevelProgressClass);
    for (int32_t value : {progress.score, progress.secondsLeft, progress.gemBrokenPenalty, progress.timePenalty,
                          progress.paintComboValue, progress.rowComboValue, progress.timeComboValue, progress.owlsLeft,
                          progress.glueLeft, progress.trapsTriggered, progress.finds, progress.gemsDugByHand})
        out.Int(value);
    out.Byte(progress.clean);
    out.Byte(progress.hammerUsed);
    out.Int(progress.gemsSmashed);
    out.Byte(progress.painted);
}

TCurrentLevelProgress ReadLevelProgress(Reader& in)
{
    const uint8_t version = in.ClassInfo(kLevelProgressClass);
    TCurrentLevelProgress progress;
    // The pointers stand in the order WriteLevelProgress uses, and the loop fills the fields
    // through them. These twelve are present in every version.
    for (int32_t* value :
         {&progress.score, &progress.secondsLeft, &progress.gemBrokenPenalty, &progress.timePenalty,
          &progress.paintComboValue, &progress.rowComboValue, &progress.timeComboValue, &progress.owlsLeft,
          &progress.glueLeft, &progress.trapsTriggered, &progress.finds, &progress.gemsDugByHand})
        *value = in.Int("the level progress");
    // Fields the stored version lacks keep the values of a fresh TCurrentLevelProgress, and
    // nothing is consumed for them.
    if (version >= 2)
        progress.clean = in.Byte();
    if (version >= 3) {
        progress.hammerUsed = in.Byte();
        progress.gemsSmashed = in.Int();
    }
    if (version >= 4)
        progress.painted = in.Byte();
    return progress;
}

// Writes every field without conditions, which is the layout of kProfileVersion. A new field
// belongs at the end, together with a higher version and a matching check in ReadProfile; anywhere
// else it would shift the fields of existing files.
void WriteProfile(Writer& out, const TProfileState& profile)
{
    out.ClassInfo(kProfileClass);
    out.Numbers(profile.bestScores);
    out.Numbers(profile.replayList);
    out.Byte(profile.reservedFlag);
    out.Int(profile.currentLevel);
    out.Int(profile.reservedNumber);
    out.Numbers(profile.helpCounts);
    out.Int(profile.suspendedLevel);
    // The nested object brings its own class information, so inside the first profile two extra
    // bytes stand here, and none in later profiles.
    WriteLevelProgress(out, profile.levelProgress);
    out.Int(profile.solvedWithoutDragging);
    out.Int(profile.solvedWithoutRightButton);
    out.Byte(profile.firstTutorialDone);
    out.Int(profile.rank);
    out.Int(profile.totalScore);
    out.Int(profile.nextRankScore);
    out.Int(profile.playTime);
    out.Int(profile.keptValue1);
    out.Int(profile.keptValue2);
    out.Int(profile.tutorialReOffers);
    out.Int(profile.keptValue3);
    out.Int(profile.guessCounter);
    out.String(profile.reservedText);
    out.Int(profile.failedLevels);
    out.Byte(profile.reservedByte);
    out.Byte(profile.rightMouseButtonOption);
    out.Int(profile.levelsSolved);
    out.Int(profile.lastFailedLevel);
    out.Int(profile.totalGems);
    out.Int(profile.templeReached);
    out.Int(profile.cycle);
    out.Byte(profile.introSeen);
    out.Int(profile.statueSayingCounter);
    out.Int(profile.mistakeCounter);
    out.Byte(profile.keptByte);
    out.Byte(profile.secondTutorialPartDone);
    out.Int(profile.reservedCounter);
    out.Int(profile.failedRegularLevels);
}

TProfileState ReadProfile(Reader& in)
{
    const uint8_t version = in.ClassInfo(kProfileClass);
    TProfileState profile;
    profile.bestScores = in.Numbers("best scores");
    profile.replayList = in.Numbers("the replay list");
    profile.reservedFlag = in.Byte();
    profile.currentLevel = in.Int();
    profile.reservedNumber = in.Int();
    profile.helpCounts = in.Numbers("help counts");
    profile.suspendedLevel = in.Int();
    profile.levelProgress = ReadLevelProgress(in);
    profile.solvedWithoutDragging = in.Int();
    profile.solvedWithoutRightButton = in.Int();
    profile.firstTutorialDone = in.Byte();
    profile.rank = in.Int();
    profile.totalScore = in.Int();
    profile.nextRankScore = in.Int();
    profile.playTime = in.Int();
    profile.keptValue1 = in.Int();
    profile.keptValue2 = in.Int();
    profile.tutorialReOffers = in.Int();
    profile.keptValue3 = in.Int();
    profile.guessCounter = in.Int();
    // From here on each check covers the fields that one version added. A version 5 file, for
    // example, passes the checks for 2 to 5, then takes the else branch below and gets derived
    // values instead.
    if (version >= 2)
        profile.reservedText = in.String();
    if (version >= 3)
        profile.failedLevels = in.Int();
    if (version >= 4)
        profile.reservedByte = in.Byte();
    if (version >= 5)
        profile.rightMouseButtonOption = in.Byte();
    if (version >= 6) {
        profile.levelsSolved = in.Int();
        profile.lastFailedLevel = in.Int();
        profile.totalGems = in.Int();
        profile.templeReached = in.Int();
        profile.cycle = in.Int();
        profile.introSeen = in.Byte();
        profile.statueSayingCounter = in.Int();
    } else {
        // Before these were stored, the current level counted the levels solved.
        profile.levelsSolved = profile.currentLevel;
        // The remainder drops the finished cycles, since currentLevel may still include thousands
        // here: 2037 counts as 37. The result is -1 while the level is below kLevelsPerTemple, and
        // it is capped at kLastTemple - 1.
        profile.templeReached = std::min((profile.currentLevel % 1000) / TProfileState::kLevelsPerTemple,
                                         int32_t(TProfileState::kLastTemple)) -
                                1;
        // Only a starting value: NormaliseQuestCycle below replaces it when the level holds whole
        // thousands.
        profile.cycle = 0;
        profile.introSeen = 1;
    }
    profile.mistakeCounter = version >= 7 ? in.Int() : 0;
    // Must come after both branches above, because it may overwrite the cycle and levelsSolved
    // they set. It works on the profile alone and consumes no bytes.
    NormaliseQuestCycle(profile);
    if (version >= 8)
        profile.keptByte = in.Byte();
    if (version >= 9) {
        profile.secondTutorialPartDone = in.Byte();
        profile.reservedCounter = in.Int();
        profile.failedRegularLevels = in.Int();
    } else {
        profile.secondTutorialPartDone = 0;
        profile.reservedCounter = -1;
        profile.failedRegularLevels = 0;
    }
    // Every help-text number has its count, however old the file.
    if (profile.helpCounts.size() < std::size_t(TProfileState::kHelpCountBlock))
        profile.helpCounts.resize(TProfileState::kHelpCountBlock, 0);
    return profile;
}

// The smallest a stored profile can be: its fixed part in the oldest version.
constexpr std::size_t kMinimumProfileBytes = 4 + 4 + 1 + 4 + 4 + 4 + 4 + 12 * 4 + 4 + 4 + 1 + 4 * 4 + 4 * 4 + 4;
// The added 4 bytes are the length of an empty name. With the 118 of the profile that makes 122,
// so 1220 bytes left allow at most 10 profiles. Class information is left out because only the
// first object has it.
constexpr std::size_t kMinimumPairBytes = 4 + kMinimumProfileBytes;
// A score, the length of an empty name and a stage.
constexpr std::size_t kMinimumHighScoreBytes = 4 + 4 + 4;

} // namespace

// Splits a level number that still counts finished cycles in thousands: 2037 becomes cycle 2 and
// level 37, with levelsSolved also 37. Below 1000 nothing changes, not even the cycle, so a second
// call has no effect. Afterwards currentLevel lies in 0 to 999.
void NormaliseQuestCycle(TProfileState& profile)
{
    const uint32_t level = uint32_t(profile.currentLevel);
    if (level < 1000)
        return;
    profile.cycle = int32_t(level / 1000);
    profile.currentLevel = int32_t(level % 1000);
    profile.levelsSolved = profile.currentLevel;
}

namespace ProfileArchive {

std::string Write(const TProgressRecord& record)
{
    Writer out;
    // The signature goes out as a raw string, a length of 22 and then its characters. String would
    // put class information in front of it and Read would reject the file.
    out.RawString(std::string(kSignature));
    out.Byte(kLibraryVersion);
    for (uint8_t size : kTypeSizes)
        out.Byte(size);
    out.Int(1);

    out.ClassInfo(kProgressClass);
    out.ClassInfo(kProfileMapClass);
    out.Unsigned(uint32_t(record.profiles.size()));
    for (const auto& [name, profile] : record.profiles) {
        // Inside the loop so that a record without profiles gets no class information for the
        // pair. Read asks for it in the same place, as it does for the rows of the high scores.
        out.ClassInfo(kProfilePairClass);
        out.String(name);
        WriteProfile(out, profile);
    }
    out.String(record.currentProfileName);
    out.ClassInfo(kHighScoreTableClass);
    out.Unsigned(uint32_t(record.highScores.size()));
    for (const THighScore& row : record.highScores) {
        out.ClassInfo(kHighScoreClass);
        out.Int(row.score);
        out.String(row.name);
        out.Int(row.stage);
    }
    out.String(record.edition);
    return out.Take();
}

TProgressRecord Read(std::string_view bytes)
{
    // The limit is tested before any parsing, so an oversized file costs no further work.
    if (bytes.size() > kMaxFileBytes)
        throw TProfileArchiveException("The profile file is damaged: it is too large");
    Reader in(bytes);
    if (in.RawString("the header") != kSignature)
        in.Fail("it is not a profile file");
    if (in.Byte("the header") != kLibraryVersion)
        in.Fail("unknown archive version");
    for (uint8_t size : kTypeSizes)
        if (in.Byte("the header") != size)
            in.Fail("numbers of another size");
    if (in.Int("the header") != 1)
        in.Fail("another byte order");

    // Filled locally and returned only at the end: when a later field fails, the exception
    // discards everything read so far and the caller gets no half-read record.
    TProgressRecord record;
    // This version governs only the outer record: the high scores need 2 and the edition 3.
    // Profiles and level progress carry versions of their own.
    const uint8_t version = in.ClassInfo(kProgressClass);
    in.ClassInfo(kProfileMapClass);
    const uint32_t profileCount = in.Count(kMinimumPairBytes, "profiles");
    for (uint32_t i = 0; i < profileCount; ++i) {
        in.ClassInfo(kProfilePairClass);
        std::string name = in.String();
        TProfileState profile = ReadProfile(in);
        record.profiles.emplace(std::move(name), std::move(profile));
    }
    record.currentProfileName = in.String();
    if (version >= 2) {
        in.ClassInfo(kHighScoreTableClass);
        const uint32_t rowCount = in.Count(kMinimumHighScoreBytes, "high scores");
        // Count has already bounded the number by the bytes left, at 12 per row, so a damaged
        // count can't ask for an absurd amount of memory.
        record.highScores.reserve(rowCount);
        for (uint32_t i = 0; i < rowCount; ++i) {
            in.ClassInfo(kHighScoreClass);
            THighScore row;
            row.score = in.Int();
            row.name = in.String();
            row.stage = in.Int();
            record.highScores.push_back(std::move(row));
        }
    }
    if (version >= 3)
        record.edition = in.String();
    return record;
}

} // namespace ProfileArchive
} // namespace NoNo
