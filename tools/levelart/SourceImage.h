#pragma once

// A picture before it is reduced to a board: unpremultiplied RGBA, 0..255, rows top-down.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace LevelArt {

struct SourceImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes a pixel

    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(std::size_t(y) * std::size_t(width) + x) * 4]; }
};

// Renders one character of a colour emoji font (its colour bitmap strike) with FreeType. Raises
// std::runtime_error when the font cannot be opened or has no glyph for the character.
class EmojiFont
{
public:
    explicit EmojiFont(const std::string& path);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    SourceImage Render(char32_t character) const;

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};

} // namespace LevelArt
