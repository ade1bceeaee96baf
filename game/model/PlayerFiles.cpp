/*
 * Builds the names of a player's files from the escaped player name and deletes those files.
 * SuspendedGamePath, PlayerLogName and RemovePlayerFiles all go through PlayerFileStem, so writing
 * and deleting agree on the name.
 */
#include "game/model/PlayerFiles.h"

#include <filesystem>
#include <system_error>

namespace NoNo {
namespace {

constexpr std::size_t kMaxStemLength = 80;

bool IsSafe(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == ' ' || byte == '-' || byte == '_';
}

uint64_t NameHash(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string PlayerFileStem(const std::string& playerName)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string stem;
    // Where the stem may be cut without splitting an escape.
    std::size_t cutAt = 0;
    for (unsigned char byte : playerName) {
        if (IsSafe(byte)) {
            stem += char(byte);
        } else {
            stem += '%';
            // High half first: "/" is byte 0x2F and becomes "%2F".
            stem += digits[byte >> 4];
            stem += digits[byte & 15];
        }
        // A cut stem needs 17 bytes for its ending, "~" and 16 hex digits, so at most 63 are kept
        // and the result never exceeds 80.
        if (stem.size() <= kMaxStemLength - 17)
            cutAt = stem.size();
    }
    if (stem.size() <= kMaxStemLength)
        return stem;
    const uint64_t hash = NameHash(playerName);
    stem.resize(cutAt);
    // A "~" in a name is itself escaped as "%7E", so a cut stem can't equal an uncut one.
    stem += '~';
    for (int shift = 60; shift >= 0; shift -= 4)
        stem += digits[(hash >> shift) & 15];
    return stem;
}

std::string SuspendedGamePath(const std::string& saveFolder, const std::string& playerName)
{
    return saveFolder + PlayerFileStem(playerName) + "_suspended";
}

std::string PlayerLogName(const std::string& playerName)
{
    return PlayerFileStem(playerName) + "levels";
}

void RemovePlayerFiles(const std::string& saveFolder, const std::string& playerName)
{
    // The error code keeps remove from throwing when the file system refuses, so the second file
    // is still tried.
    std::error_code ignored;
    std::filesystem::remove(saveFolder + PlayerLogName(playerName) + "log.txt", ignored);
    std::filesystem::remove(SuspendedGamePath(saveFolder, playerName), ignored);
}

std::string LevelLossStatisticsLine(bool timeUp, int32_t levelIndex, int32_t secondsUsed, int32_t playTime)
{
    return std::string(timeUp ? "TO:" : "GO:") + "\t" + std::to_string(levelIndex) + "\t" +
           std::to_string(secondsUsed) + "\t" + std::to_string(playTime);
}

} // namespace NoNo
