#pragma once

#include <string>

#include <tinyxml.h>

namespace GFX {

class TResManager;

// Registers the animations of a resource script: sequences of frames defined before, and the
// images and animations made by turning, scaling and recolouring an image step by step. None of
// them has pictures of its own: they draw from the images they name, so a build and a reuse of the
// graphics cache register them alike.
class TAnimationBuilder
{
public:
    // The resources are registered with the manager as the script's.
    TAnimationBuilder(TResManager& manager, std::string scriptName);

    // The frame animation of the element, its frames given as a comma-separated list.
    void BuildFrameAnimation(const TiXmlElement& element, const std::string& frames);
    // A "transformedres" element: one image turned, scaled, flipped or recoloured.
    void BuildTransformedImage(const TiXmlElement& element);
    // A "transformanimation" element: frames stepping from the start to the end transformation.
    void BuildTransformAnimation(const TiXmlElement& element);

private:
    TResManager& m_manager;
    std::string m_scriptName;
};

} // namespace GFX
