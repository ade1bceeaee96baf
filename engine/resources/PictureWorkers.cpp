#include "engine/resources/PictureWorkers.h"

#include <FreeImage.h>
#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/render/MyFIPImage.h"
#include "engine/resources/SourceImageMemo.h"

namespace GFX {

namespace {

// A source picture the jobs read: lent by the memo, or decoded on a worker and given to the memo after.
struct TSource
{
    const std::string* path = nullptr;
    std::shared_ptr<const TMyFIPImage> image;
    bool decoded = false;
};

struct TWork
{
    const TPictureJob* job = nullptr;
    const TSource* source = nullptr;
    std::unique_ptr<TMyFIPImage> image;
    int32_t sourceBitsPerPixel = 0;
    bool made = false;
};

void Decode(TSource& source)
{
    try {
        auto image = std::make_shared<TMyFIPImage>();
        if (image->Load(*source.path)) {
            source.image = std::move(image);
            source.decoded = true;
        }
    } catch (...) {
        // Not decoded: the build reads the file itself and reports what goes wrong.
        source.image.reset();
    }
}

void Run(TWork& work)
{
    try {
        if (!work.source->image)
            return;
        // Other jobs of the file read the source at the same time.
        TMadePicture made = PreparePictureFrom(*work.job, *work.source->image);
        work.image = std::move(made.image);
        work.sourceBitsPerPixel = work.source->image->GetBitsPerPixel();
        work.made = made.failure == TPictureFailure::None;
    } catch (...) {
        // Not made: the build makes it itself and reports what goes wrong.
        work.made = false;
    }
}

// Runs task(i) for every i below count on up to mostThreads threads, the calling one included.
template <typename TTask> void ShareOut(std::size_t count, unsigned mostThreads, const TTask& task)
{
    if (count == 0)
        return;
    std::atomic<std::size_t> next{0};
    const auto work = [&task, &next, count] {
        for (std::size_t i = next++; i < count; i = next++)
            task(i);
    };
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({std::max(1u, mostThreads), hardware, count}) - 1;
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
}

} // namespace

void ShareOutOnWorkers(std::size_t count, unsigned mostThreads, const std::function<void(std::size_t)>& task)
{
    // The image library loads at its first call: that call is made here, not by two workers at once.
    FreeImage_GetVersion();
    ShareOut(count, mostThreads, task);
}

void PrepareOnWorkers(const std::vector<TPictureJob>& jobs, TSourceImageMemo& memo, TPreparedPictures& prepared,
                      unsigned mostThreads)
{
    // Each file is read once, however many jobs read it. A deque keeps the sources where the works
    // point to.
    std::deque<TSource> sources;
    std::vector<TWork> works;
    for (const TPictureJob& job : jobs) {
        if (prepared.Has(job))
            continue;
        auto source = std::find_if(sources.begin(), sources.end(),
                                   [&job](const TSource& held) { return *held.path == job.path; });
        if (source == sources.end()) {
            sources.push_back(TSource{&job.path, memo.Lend(job.path), false});
            source = std::prev(sources.end());
        }
        TWork work;
        work.job = &job;
        work.source = &*source;
        works.push_back(std::move(work));
    }
    if (works.empty())
        return;
    // The image library loads at its first call: that call is made here, not by two workers at once.
    FreeImage_GetVersion();
    std::vector<TSource*> toDecode;
    for (TSource& source : sources)
        if (!source.image)
            toDecode.push_back(&source);
    ShareOut(toDecode.size(), mostThreads, [&toDecode](std::size_t i) { Decode(*toDecode[i]); });
    ShareOut(works.size(), mostThreads, [&works](std::size_t i) { Run(works[i]); });
    for (const TSource& source : sources)
        if (source.decoded)
            memo.Remember(*source.path, source.image);
    for (TWork& done : works)
        if (done.made)
            prepared.Put(*done.job, std::move(done.image), done.sourceBitsPerPixel);
}

} // namespace GFX
