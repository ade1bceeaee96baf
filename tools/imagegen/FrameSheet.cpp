#include "tools/imagegen/FrameSheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "tools/imagegen/ImageFile.h"

namespace ImageGen {
namespace {

// Sheets stay within what every image loader and cache handles comfortably.
constexpr int kMaxSheetWidth = 2048;

} // namespace

FrameSheet::FrameSheet(std::string stem, int cellWidth, int cellHeight, bool additive)
    : m_stem(std::move(stem)), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_additive(additive)
{
}

void FrameSheet::AddImage(const std::string& resourceName, const Canvas& picture)
{
    if (picture.Width() != m_cellWidth || picture.Height() != m_cellHeight)
        throw std::runtime_error("picture " + resourceName + " does not fit the cells of sheet " + m_stem);
    m_pieces.push_back({resourceName, picture});
}

void FrameSheet::AddAnimation(const std::string& name, const std::vector<Canvas>& frames)
{
    Animation animation{name, {}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "_%02zu", i);
        AddImage(name + suffix, frames[i]);
        animation.frames.push_back(name + suffix);
    }
    m_animations.push_back(std::move(animation));
}

std::vector<std::string> FrameSheet::Files() const
{
    if (m_additive)
        return {m_stem + ".png"};
    return {m_stem + ".png", m_stem + "-alpha.png"};
}

std::string FrameSheet::Write(const std::string& imagesFolder) const
{
    // One pixel of clear space around every cell keeps scaled pieces from sampling their neighbours.
    const int pitchX = m_cellWidth + 2, pitchY = m_cellHeight + 2;
    const int columns = std::max(1, std::min(int(m_pieces.size()), kMaxSheetWidth / pitchX));
    const int rows = (int(m_pieces.size()) + columns - 1) / columns;
    Canvas sheet(columns * pitchX, std::max(1, rows) * pitchY);
    if (m_additive)
        sheet.PaintAll([](int, int) { return Rgb{}; });
    std::string items;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const int x = int(i) % columns * pitchX + 1, y = int(i) / columns * pitchY + 1;
        sheet.Over(m_pieces[i].picture, x, y);
        items += "        <dibcollectionitem name=\"" + m_pieces[i].name + "\" priority=\"high\" abscoords=\"" +
                 std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + m_cellWidth) + "," +
                 std::to_string(y + m_cellHeight) + "\" />\n";
    }
    const std::vector<std::string> files = Files();
    WriteColourImage(sheet, imagesFolder + files[0]);
    std::string script = "    <dibcollection name=\"" + m_stem + "\" dibres=\"" + files[0] + "\"";
    if (!m_additive) {
        WriteAlphaImage(sheet, imagesFolder + files[1]);
        script += " alphares=\"" + files[1] + "\"";
    }
    script += std::string(" extractionmode=\"accurate\" blitmode=\"") + (m_additive ? "additive" : "normal") + "\">\n";
    script += items + "    </dibcollection>\n";
    if (!m_animations.empty()) {
        script += "    <animations>\n";
        for (const Animation& animation : m_animations) {
            std::string frames;
            for (const std::string& frame : animation.frames)
                frames += (frames.empty() ? "" : ",") + frame;
            script += "        <bmpanimation name=\"" + animation.name + "\" frames=\"" + frames +
                      "\" priority=\"high\" />\n";
        }
        script += "    </animations>\n";
    }
    return script;
}

void WriteBoardScript(const std::string& dataFolder, const std::string& scriptName, const std::string& comment,
                      const std::vector<const FrameSheet*>& sheets)
{
    const std::string imagesFolder = dataFolder + kBoardImagesFolder + "/";
    std::filesystem::create_directories(imagesFolder);
    std::string text = "<?xml version=\"1.0\" ?>\n<!--\n" + comment +
                       "\n    Written at build time by tools/imagegen with its pictures; do not edit.\n-->\n"
                       "<kscript>\n    <imagessubdir directory=\"" +
                       std::string(kBoardImagesFolder) + "\" />\n";
    for (const FrameSheet* sheet : sheets)
        text += sheet->Write(imagesFolder);
    text += "</kscript>\n";
    const std::string path = dataFolder + scriptName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace ImageGen
