/*
 * Turns a comma-separated list of resource names into animations and draws the frame that fits a
 * particle's age. Load builds a complete set before it replaces the current one. Refresh compares
 * the global deletion count with the one noted at the last load and either loads again or drops
 * the frames until the names are back. Particles store only a variant number, which is resolved to
 * a frame at each draw, so they survive a reload or an empty set.
 */
#include "engine/particles/DIBParticleFrames.h"

#include <algorithm>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringUtils.h"
#include "engine/particles/AbstractParticle.h"
#include "engine/particles/ParticleEmission.h"
#include "engine/render/DIBBlitImp.h"
#include "engine/resources/ColorDIBResInterface.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

void TDIBParticleFrames::Load(TBlitSurface& surface)
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        throw TGeneralException("particle frames \"" + std::string(m_frameList) + "\" need the resource manager");
    // Everything is collected in locals first, so an exception below leaves the members as they
    // were.
    std::vector<std::vector<std::shared_ptr<TDIBBlitImp>>> animations;
    // Starting from the present maxima rather than 0 is what keeps the sizes from shrinking on a
    // reload.
    int32_t maxWidth = m_maxWidth;
    int32_t maxHeight = m_maxHeight;
    std::vector<std::string> names;
    SplitString(m_frameList, ',', names);
    for (const std::string& name : names) {
        TVisResource& resource = manager->GetResource(name, false);
        const int32_t frames = resource.GetFrameCount();
        if (frames < 1)
            throw TGeneralException("particle animation \"" + name + "\" has no frames");
        std::vector<std::shared_ptr<TDIBBlitImp>>& animation = animations.emplace_back();
        for (int32_t j = 0; j < frames; ++j) {
            const std::string frameName = resource.GetFrameName(j);
            TVisResource& frame = manager->GetResource(frameName, false);
            auto* image = dynamic_cast<TColorDIBResInterface*>(&frame);
            auto imp = std::dynamic_pointer_cast<TDIBBlitImp>(frame.CreateBlitImp(surface, 0));
            // Both conditions are needed: the image interface supplies the size, the blit
            // implementation does the drawing.
            if (image == nullptr || !imp)
                throw TGeneralException("particle frame \"" + frameName + "\" of \"" + name + "\" is no image");
            animation.push_back(std::move(imp));
            maxWidth = std::max(maxWidth, image->GetWidth());
            maxHeight = std::max(maxHeight, image->GetHeight());
        }
    }
    m_animations = std::move(animations);
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    // This is the baseline for Refresh. The count is not tied to this list, so deleting an
    // unrelated resource also causes a reload.
    m_deletionsAtLoad = GetResourceDeletionCount();
    m_waitingForNames = false;
    ++m_loadCount;
}

void TDIBParticleFrames::Refresh(TBlitSurface& surface)
{
    // Before the first successful load there is nothing to renew. While names are missing, the
    // deletion count is ignored, because a resource that returns need not change it.
    if (m_loadCount == 0 || (!m_waitingForNames && m_deletionsAtLoad == GetResourceDeletionCount()))
        return;
    TResManager* manager = TResManager::GetSingleton();
    std::vector<std::string> names;
    SplitString(m_frameList, ',', names);
    // The names are checked up front because Load cannot recover from an unknown one: the resource
    // manager ends the program instead of throwing.
    const bool present =
        manager != nullptr && std::all_of(names.begin(), names.end(),
                                          [manager](const std::string& name) { return manager->HasResource(name); });
    if (present) {
        try {
            Load(surface);
            return;
        } catch (const TGeneralException& error) {
            // The particles go on without frames, as when the pictures are missing.
            if (TMainLogFile* log = TMainLogFile::GetSingleton())
                log->WriteLine(std::string("The particle frames ") + m_frameList +
                               " did not load: " + error.GetMessage());
        }
    }
    // Reached when a name is missing or the load failed. The old frames may draw from deleted
    // pictures, so they go, and the flag makes the next call try again.
    m_animations.clear();
    m_deletionsAtLoad = GetResourceDeletionCount();
    m_waitingForNames = true;
}

int32_t TDIBParticleFrames::PickVariant() const
{
    // A kind restarted before its frames were loaded draws nothing instead of dividing by zero.
    if (m_animations.empty())
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(NextParticleRandom()) % m_animations.size());
}

int32_t TDIBParticleFrames::FrameIndex(int32_t age, int32_t lifetime, int32_t frameCount)
{
    if (frameCount < 1)
        return 0;
    if (lifetime <= 0)
        return frameCount - 1;
    // Age 50 of lifetime 200 with 8 frames gives 2.0, so frame 2; age 200 gives 8, which is held
    // at 7. A negative age shows frame 0.
    const float position = static_cast<float>(age) / static_cast<float>(lifetime) * static_cast<float>(frameCount);
    const int32_t index = position <= 0.0f ? 0 : static_cast<int32_t>(position);
    return std::min(index, frameCount - 1);
}

TDIBBlitImp* TDIBParticleFrames::FrameOf(const TAbstractParticle& particle) const
{
    // The variant was picked at the particle's restart and may not fit the present set, which
    // Refresh can have emptied since, so it is checked at each draw.
    const int32_t variant = particle.GetVariant();
    if (variant < 0 || static_cast<std::size_t>(variant) >= m_animations.size())
        return nullptr;
    const std::vector<std::shared_ptr<TDIBBlitImp>>& animation = m_animations[std::size_t(variant)];
    if (animation.empty())
        return nullptr;
    const int32_t frame = FrameIndex(particle.GetAge(), particle.GetLifetime(), static_cast<int32_t>(animation.size()));
    return animation[std::size_t(frame)].get();
}

void TDIBParticleFrames::DrawParticle(const TAbstractParticle& particle, uint8_t* targetBuffer) const
{
    TMyPoint position = particle.GetPosition();
    if (TDIBBlitImp* frame = FrameOf(particle))
        frame->BlitCentred(position, targetBuffer);
}

void TDIBParticleFrames::DrawParticle(const TAbstractParticle& particle, uint8_t* targetBuffer,
                                      const TMyRect& clip) const
{
    TMyPoint position = particle.GetPosition();
    if (TDIBBlitImp* frame = FrameOf(particle))
        frame->BlitCentred(position, targetBuffer, clip);
}

} // namespace GFX
