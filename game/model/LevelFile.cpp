/*
 * Turns level text into an enciphered file and back. Saving puts the name taken from the path in
 * front of the text, compresses, enciphers and then writes; loading reads the file, undoes these
 * steps in reverse and drops the name line. Failed reads are raised as TLevelLoadError, while a
 * failed write is logged and returned as false.
 */
#include "game/model/LevelFile.h"

#include <memory>

#include "engine/datafiles/Compressor.h"
#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringUtils.h"
#include "platform/DurableFile.h"
#include "platform/PlainFile.h"

namespace NoNo {

namespace {

// The game's cipher, or a temporary one where no engine runs (tools, tests).
class TCipherAccess
{
public:
    TCipherAccess() : m_cipher(TAbstractGlobalBlowFish::GetSingleton())
    {
        if (m_cipher == nullptr) {
            m_temporary = std::make_unique<TMSVCGlobalBlowFish>();
            m_cipher = m_temporary.get();
        }
    }
    const TAbstractGlobalBlowFish& operator*() const { return *m_cipher; }
    const TAbstractGlobalBlowFish* operator->() const { return m_cipher; }

private:
    // Owns the temporary cipher and stays null when the game's own is used; m_cipher points at
    // either, so this object must outlive each use of the cipher.
    std::unique_ptr<TMSVCGlobalBlowFish> m_temporary;
    const TAbstractGlobalBlowFish* m_cipher;
};

class TCompressorAccess
{
public:
    TCompressorAccess() : m_compressor(GFX::TGlobalCompressor::GetSingleton())
    {
        if (m_compressor == nullptr) {
            m_temporary = std::make_unique<GFX::TGlobalCompressor>();
            m_compressor = m_temporary.get();
        }
    }
    const GFX::TGlobalCompressor* operator->() const { return m_compressor; }

private:
    std::unique_ptr<GFX::TGlobalCompressor> m_temporary;
    const GFX::TGlobalCompressor* m_compressor;
};

void LogLine(const std::string& text)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->Log(text);
}

} // namespace

std::string LevelNameOfPath(const std::string& path)
{
    // The folder goes first, so that a dot in its name is not taken for the extension:
    // "packs.v1/My Level.txt" becomes "My Level.txt", then "My Level" and at last "My_Level".
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return ReplaceAll(name, " ", "_");
}

std::string EncipherLevelText(const std::string& name, const std::string& text)
{
    // The first line feed ends the name when the text is read back, so the name must not hold one
    // itself.
    const std::string packed = TCompressorAccess()->Compress(name + "\n" + text);
    return TCipherAccess()->EncryptString(packed);
}

std::string DecipherLevelText(std::string_view stored)
{
    std::string plain;
    try {
        const std::string packed = TCipherAccess()->DecryptString(stored);
        plain = TCompressorAccess()->Uncompress(packed, kMaxLevelPlainSize);
    } catch (const TGeneralException& error) {
        throw TLevelLoadError("the level file is damaged: " + error.GetMessage());
    } catch (const char* error) {
        throw TLevelLoadError(std::string("the level file is damaged: ") + error);
    }
    const std::size_t nameEnd = plain.find('\n');
    if (nameEnd == std::string::npos)
        throw TLevelLoadError("the level file holds no level text");
    // Everything after the first line feed is the text: "a\n1\n2" gives "1\n2\n". A name line with
    // nothing behind it gives an empty text, which gets no line feed.
    std::string text = plain.substr(nameEnd + 1);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}

bool SaveEncipheredText(const std::string& path, const std::string& text, platform::FileReaders readers)
{
    const std::string stored = EncipherLevelText(LevelNameOfPath(path), text);
    // An empty stored form is never written, so the old file stays as it is; an empty error text
    // from the writer means success.
    const std::string error = stored.empty() ? std::string() : platform::WriteFileDurably(path, stored, readers);
    const bool written = !stored.empty() && error.empty();
    if (written)
        LogLine("Level file written: " + path);
    else
        LogLine("Level file not written: " + path + (error.empty() ? "" : " (" + error + ")"));
    return written;
}

std::string LoadEncipheredText(const std::string& path)
{
    std::string stored;
    switch (platform::ReadPlainFile(path, kMaxLevelFileSize, stored)) {
    case platform::PlainFileRead::Read:
        break;
    case platform::PlainFileRead::Missing:
        throw TLevelLoadError("Cannot load file " + path + ", file does not exist");
    case platform::PlainFileRead::NotAFile:
        throw TLevelLoadError("Cannot load file " + path + ", it is not a file");
    case platform::PlainFileRead::TooLarge:
        throw TLevelLoadError("Cannot load file " + path + ", it is too large for a level file");
    case platform::PlainFileRead::Failed:
        throw TLevelLoadError("Cannot load file " + path);
    }
    // The path is added here because DecipherLevelText does not know it. Both errors log
    // themselves when constructed, so a damaged file leaves two lines in the main log.
    try {
        return DecipherLevelText(stored);
    } catch (const TLevelLoadError& error) {
        throw TLevelLoadError(path + ": " + error.GetMessage());
    }
}

} // namespace NoNo
