#pragma once

#include <memory>
#include <string>

namespace NoNo {

class TBoard;

// An empty board of the size typed into the new-board question, each side 1 … 32; null (with a
// message) for any other size.
std::shared_ptr<TBoard> NewBoardOfTypedSize(const std::string& widthText, const std::string& heightText);

} // namespace NoNo
