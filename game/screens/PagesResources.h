#pragma once

namespace NoNo {

// The pictures of the pages between the levels are many and large; they are read (and the graphics
// cache built for them) when the first page is shown, not while the game starts.
constexpr const char* kPagesResourceScript = "resources-pages.krc";

// Loads the pages' resource script at the screen's scale unless it is loaded already.
void EnsurePagesResources();

} // namespace NoNo
