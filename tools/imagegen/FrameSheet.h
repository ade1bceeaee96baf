#pragma once

// Many small pictures of one script in one sheet: still images and the frames of animations are
// laid out in a grid of equal cells, written as one colour image (and, unless the sheet is
// additive, one alpha image), and described for the resource script as a picture collection cut
// piece by piece plus the animations over its pieces.

#include <string>
#include <vector>

#include "tools/imagegen/Raster.h"

namespace ImageGen {

class FrameSheet
{
public:
    // `stem` names the sheet files ("<stem>.png", "<stem>-alpha.png"). An additive sheet is drawn
    // by adding light: it is painted on black and has no alpha image.
    FrameSheet(std::string stem, int cellWidth, int cellHeight, bool additive);

    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }

    // A still picture under its resource name; the canvas must have the cell's size.
    void AddImage(const std::string& resourceName, const Canvas& picture);
    // The frames become pieces "<name>_00", "<name>_01", … and the animation <name> plays them.
    void AddAnimation(const std::string& name, const std::vector<Canvas>& frames);

    // Writes the sheet into `imagesFolder` and returns the script lines that describe it.
    std::string Write(const std::string& imagesFolder) const;
    // The file names Write produces, colour first.
    std::vector<std::string> Files() const;

private:
    struct Piece
    {
        std::string name;
        Canvas picture;
    };
    struct Animation
    {
        std::string name;
        std::vector<std::string> frames;
    };

    std::string m_stem;
    int m_cellWidth;
    int m_cellHeight;
    bool m_additive;
    std::vector<Piece> m_pieces;
    std::vector<Animation> m_animations;
};

// A whole resource script: its sheets under one images folder, written as "<script>" into the
// data folder and the sheets into "<data folder>/<images folder>".
void WriteBoardScript(const std::string& dataFolder, const std::string& scriptName, const std::string& comment,
                      const std::vector<const FrameSheet*>& sheets);

inline constexpr const char* kBoardImagesFolder = "images/board";

} // namespace ImageGen
