#pragma once

#include <FreeImage.h>

namespace GFX {

// The image part of a transformed resource (a colour image or an 8-bit mask), with what both kinds
// do alike: rotating and rescaling keep the manager's loaded-bytes count exact, and a load happens
// only when there are no pixels.
template <class Image> class TTransformedImagePart : public Image
{
protected:
    bool EnsureLoadedImage()
    {
        if (!this->isValid())
            this->Load();
        return this->isValid();
    }

    bool RotateCounted(double degrees)
    {
        if (!this->isValid())
            return false;
        this->UncountLoaded();
        const bool rotated = this->rotate(degrees);
        this->RefreshInfo();
        if (this->isValid())
            this->CountAsLoaded();
        return rotated;
    }

    bool RescaleCounted(int width, int height, FREE_IMAGE_FILTER filter)
    {
        if (!this->isValid())
            return false;
        this->UncountLoaded();
        const bool rescaled = Image::Rescale(width, height, filter);
        this->CountAsLoaded();
        return rescaled;
    }
};

} // namespace GFX
