#include "engine/resources/PictureWorkers.h"

#include <FreeImage.h>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "engine/render/MyFIPImage.h"
#include "engine/resources/SourceImageMemo.h"

namespace GFX {

namespace {

struct TWork
{
    const TPictureJob* job = nullptr;
    std::unique_ptr<TMyFIPImage> image;
    // The source as decoded on a worker, for the memo; null when the memo gave it.
    std::unique_ptr<TMyFIPImage> decoded;
    bool fromMemo = false;
    int32_t sourceBitsPerPixel = 0;
    bool made = false;
};

void Run(TWork& work)
{
    try {
        if (!work.fromMemo) {
            if (!work.image->Load(work.job->path))
                return;
            work.decoded = std::make_unique<TMyFIPImage>(*work.image);
        }
        work.sourceBitsPerPixel = work.image->GetBitsPerPixel();
        work.made = PreparePicture(*work.job, *work.image) == TPictureFailure::None;
    } catch (...) {
        // Not made: the build makes it itself and reports what goes wrong.
        work.made = false;
    }
}

} // namespace

void PrepareOnWorkers(const std::vector<TPictureJob>& jobs, TSourceImageMemo& memo, TPreparedPictures& prepared,
                      unsigned mostThreads)
{
    std::vector<TWork> works;
    for (const TPictureJob& job : jobs) {
        if (prepared.Has(job))
            continue;
        TWork work;
        work.job = &job;
        work.image = std::make_unique<TMyFIPImage>();
        work.fromMemo = memo.Find(job.path, *work.image);
        works.push_back(std::move(work));
    }
    if (works.empty())
        return;
    // The image library loads at its first call: that call is made here, not by two workers at once.
    FreeImage_GetVersion();
    std::atomic<std::size_t> next{0};
    const auto work = [&works, &next] {
        for (std::size_t i = next++; i < works.size(); i = next++)
            Run(works[i]);
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({std::max(1u, mostThreads), hardware, works.size()}) - 1;
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    threads.clear();
    for (TWork& done : works) {
        if (done.decoded)
            memo.Remember(done.job->path, std::move(done.decoded));
        if (done.made)
            prepared.Put(*done.job, std::move(done.image), done.sourceBitsPerPixel);
    }
}

} // namespace GFX
