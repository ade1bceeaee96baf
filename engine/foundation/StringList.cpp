/*
 * Holds a text as a vector of lines and converts it to and from one joined string or a file. Both
 * save methods share SaveLines and differ only in how they report its result; the throwing load
 * wraps the quiet one. A line feed follows each saved line, so empty lines at the end survive a
 * save and a load.
 */
#include "engine/foundation/StringList.h"

#include <cstdio>
#include <memory>

#include "engine/foundation/Exceptions.h"

namespace {
struct FileCloser
{
    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen is not closed.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

std::string TMyStringList::GetString(int index) const
{
    if (index < 0 || index >= Count())
        throw TFatalException("Invalid index found in  TMyStringList::GetString");
    return m_lines[static_cast<size_t>(index)];
}

std::string TMyStringList::GetText() const
{
    std::string text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // An empty list and a list of one empty line both give an empty text.
        if (i > 0)
            text += '\n';
        text += m_lines[i];
    }
    return text;
}

void TMyStringList::SetText(const std::string& text)
{
    m_lines.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // The rest after the last line feed is a line too: "a\n" gives "a" and "", and an empty
        // text gives one empty line.
        if (end == std::string::npos) {
            m_lines.push_back(text.substr(start));
            return;
        }
        m_lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

namespace {
enum class SaveResult
{
    Saved,
    OpenFailed,
    WriteFailed
};

SaveResult SaveLines(const std::vector<std::string>& lines, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return SaveResult::OpenFailed;
    bool written = true;
    for (const std::string& line : lines) {
        // A failure is remembered instead of returned, so the loop still reaches the one fclose
        // below.
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fputc('\n', file) == EOF)
            written = false;
    }
    // A full disk often shows only when the buffered rest is flushed by the close.
    const bool closed = std::fclose(file) == 0;
    return written && closed ? SaveResult::Saved : SaveResult::WriteFailed;
}
} // namespace

bool TMyStringList::TrySaveToFile(const std::string& path) const
{
    return SaveLines(m_lines, path) == SaveResult::Saved;
}

void TMyStringList::SaveToFile(const std::string& path) const
{
    switch (SaveLines(m_lines, path)) {
    case SaveResult::OpenFailed:
        throw TFatalException("could not open file " + path);
    case SaveResult::WriteFailed:
        throw TFatalException("could not write file " + path);
    case SaveResult::Saved:
        break;
    }
}

bool TMyStringList::TryLoadFromFile(const std::string& path)
{
    FileHandle file(std::fopen(path.c_str(), "rb"));
    // A file that cannot be opened leaves the old lines in place; a read error later on leaves the
    // lines read up to then.
    if (!file)
        return false;
    m_lines.clear();
    std::string line;
    // An int, because as a char the byte 0xFF could be taken for EOF.
    int c;
    while ((c = std::fgetc(file.get())) != EOF) {
        if (c == '\n') {
            // Files written on Windows end their lines in "\r\n": the pair is one line end.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // A last line without a line feed still counts: "a\nb" gives two lines, while "a\n" gives only
    // one.
    if (!line.empty())
        m_lines.push_back(line);
    // fgetc returns EOF for a read error as well as for the end, and ferror tells them apart.
    return !std::ferror(file.get());
}

void TMyStringList::LoadFromFile(const std::string& path)
{
    if (!TryLoadFromFile(path))
        throw TFatalException("could not open file " + path);
}
