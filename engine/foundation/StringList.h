#pragma once

#include <string>
#include <vector>

// The line list through which every text file of the game is read and written.
// Files are written with "\n" line ends; reading accepts "\r\n" as well.
class TMyStringList
{
public:
    void Add(const std::string& line) { m_lines.push_back(line); }
    void Clear() { m_lines.clear(); }
    int Count() const { return static_cast<int>(m_lines.size()); }

    // A copy of one line; an index outside the list raises TFatalException.
    std::string GetString(int index) const;
    // All lines joined with "\n", no line feed after the last.
    std::string GetText() const;
    // Cuts the text at every "\n"; the last piece is kept even when empty.
    void SetText(const std::string& text);

    // Both raise TFatalException "could not open file <path>" when the file cannot be opened;
    // SaveToFile also raises "could not write file <path>" when writing or closing fails.
    void SaveToFile(const std::string& path) const;
    void LoadFromFile(const std::string& path);

    // The same without the fatal road: false when the file cannot be written or read.
    bool TrySaveToFile(const std::string& path) const;
    bool TryLoadFromFile(const std::string& path);

    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};
