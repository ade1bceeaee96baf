#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/resources/PreparedPictures.h"

namespace GFX {

class TSourceImageMemo;

// How many threads share a build's work at most, the calling one included. On four threads the pictures
// come out the same byte for byte as on one, with no race or memory fault in the decoders
// (PictureWorkersTest, also run under race and memory checkers). Failed stores of a picture in the
// graphics cache, once taken for the workers' fault, come as well with the work on one thread when the
// disk is full; the archive's log names the reason.
constexpr unsigned kMostPictureWorkers = 4;

// Makes the jobs' pictures on a few worker threads and keeps them among the prepared pictures, for a
// build that must be had at once (nothing was built ahead). A source the memo holds is lent to the
// workers, and the others are decoded on the workers, once a file, and held by the memo afterwards;
// the jobs of a file read it at the same time. Decoding and resizing touch nothing but their own images;
// the memo, the prepared pictures and whatever registers resources stay with the calling thread,
// which waits for the workers (and works along).
// A job that fails is left to the build, which meets the failure itself.
// mostThreads: how many threads share the work at most, the calling one included.
void PrepareOnWorkers(const std::vector<TPictureJob>& jobs, TSourceImageMemo& memo, TPreparedPictures& prepared,
                      unsigned mostThreads = kMostPictureWorkers);

// Runs task(i) for every i below count on up to mostThreads threads, the calling one included, and
// returns once all are done. The task must catch what it throws.
void ShareOutOnWorkers(std::size_t count, unsigned mostThreads, const std::function<void(std::size_t)>& task);

} // namespace GFX
