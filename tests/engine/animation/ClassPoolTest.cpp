/*
 * Tests the chunk pools from which motors, time functions and their pooled points and times are
 * allocated. A pool hands out fixed-size chunks, keeps released ones in a free list and adds a
 * larger block only when that list is empty. The tests detect growth through the size planned for
 * the next block and leaks through the number of chunks in use. The class pools are shared by the
 * whole process, so object counts are mostly compared with a baseline.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "engine/animation/BlitMotorContainer.h"
#include "engine/animation/ClassPool.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "tests/engine/animation/AnimationTestClock.h"

using namespace GFX;

namespace {
// An allocator policy whose malloc reports failure on each call, which forces the pool's first
// growth to fail.
struct FailingAllocator
{
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    static char* malloc(size_type) { return nullptr; }
    static void free(char*) {}
};

// Inherits the pooled allocation of its base but is 64 bytes larger, so it does not fit the base's
// chunks.
struct BiggerLinear : TLinearTIF
{
    using TLinearTIF::TLinearTIF;
    char extra[64] = {};
};
} // namespace

TEST(ClassPoolTest, ReleasedChunksAreReusedSoASteadyStreamStopsGrowingThePool)
{
    TChunkPool<> pool(24);
    void* first = pool.Allocate();
    pool.Release(first);
    EXPECT_EQ(pool.Allocate(), first) << "the free list hands back the last released chunk";
    pool.Release(first);

    std::vector<void*> chunks;
    for (int i = 0; i < 100; ++i)
        chunks.push_back(pool.Allocate());
    for (void* chunk : chunks)
        pool.Release(chunk);
    // The peak of 100 live chunks has been reached by now. The planned block size changes only
    // when the pool grows, so an unchanged value after 1000 rounds shows that free chunks covered
    // the demand.
    const std::size_t nextBlock = pool.GetNextBlockChunks();
    for (int round = 0; round < 1000; ++round) {
        chunks.clear();
        for (int i = 0; i < 100; ++i)
            chunks.push_back(pool.Allocate());
        for (void* chunk : chunks)
            pool.Release(chunk);
    }
    EXPECT_EQ(pool.GetNextBlockChunks(), nextBlock);
    EXPECT_EQ(pool.GetChunksInUse(), 0u);
}

TEST(ClassPoolTest, BlocksStartAt32ChunksAndDouble)
{
    TChunkPool<> pool(16);
    std::vector<void*> chunks;
    for (int i = 0; i < 32; ++i)
        chunks.push_back(pool.Allocate());
    // The first block holds 32 chunks and the next is planned with 64. The 33rd request fetches
    // that block, and the plan doubles to 128.
    EXPECT_EQ(pool.GetNextBlockChunks(), 64u);
    chunks.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetNextBlockChunks(), 128u);
    for (void* chunk : chunks)
        pool.Release(chunk);
}

TEST(ClassPoolTest, APoolThatCannotGrowThrowsInsteadOfYieldingNull)
{
    TChunkPool<FailingAllocator> pool(16);
    EXPECT_THROW(pool.Allocate(), std::bad_alloc);
    // A failed request must not be counted as a chunk in use.
    EXPECT_EQ(pool.GetChunksInUse(), 0u);
}

TEST(ClassPoolTest, ObjectsComeFromTheirClassPoolAndGoBack)
{
    SetNow(0);
    // Other tests in this process may hold objects from these pools, so the counts before the
    // block are the reference.
    const std::size_t linearBefore = TClassPool<TLinearTIF>::Get().GetChunksInUse();
    const std::size_t motorsBefore = TClassPool<TStraightMotor>::Get().GetChunksInUse();
    const std::size_t pointsBefore = TClassPool<TMyPoint_Pooled>::Get().GetChunksInUse();
    const std::size_t timesBefore = TClassPool<TMyTime_Pooled>::Get().GetChunksInUse();
    {
        auto motor = std::make_unique<TStraightMotor>(TMyPoint(0, 0), TMyPoint(1, 1),
                                                      std::make_unique<TLinearTIF>(100, RepeatMode::PlayOnce, 0));
        EXPECT_EQ(TClassPool<TLinearTIF>::Get().GetChunksInUse(), linearBefore + 1);
        EXPECT_EQ(TClassPool<TStraightMotor>::Get().GetChunksInUse(), motorsBefore + 1);
        // The two points passed to the motor occupy one pooled chunk each.
        EXPECT_EQ(TClassPool<TMyPoint_Pooled>::Get().GetChunksInUse(), pointsBefore + 2);
        EXPECT_EQ(TClassPool<TMyTime_Pooled>::Get().GetChunksInUse(), timesBefore + 1);
    }
    // Leaving the block destroys the motor and the time function it owns, so each count is back at
    // its baseline.
    EXPECT_EQ(TClassPool<TLinearTIF>::Get().GetChunksInUse(), linearBefore);
    EXPECT_EQ(TClassPool<TStraightMotor>::Get().GetChunksInUse(), motorsBefore);
    EXPECT_EQ(TClassPool<TMyPoint_Pooled>::Get().GetChunksInUse(), pointsBefore);
    EXPECT_EQ(TClassPool<TMyTime_Pooled>::Get().GetChunksInUse(), timesBefore);

    // A subclass without a pool of its own is too big for the chunks: it uses the heap.
    auto bigger = std::make_unique<BiggerLinear>(100, RepeatMode::PlayOnce, 0);
    EXPECT_EQ(TClassPool<TLinearTIF>::Get().GetChunksInUse(), linearBefore);
    // Deletion through the base pointer must still find the heap path. Handing this memory to the
    // pool would lower its count and put a foreign chunk into the free list.
    std::unique_ptr<TTimeIntervalFactorizer> asBase = std::move(bigger);
    asBase.reset();
    EXPECT_EQ(TClassPool<TLinearTIF>::Get().GetChunksInUse(), linearBefore);
}

TEST(ClassPoolTest, ManyMotorQueuesComeAndGoWithoutGrowingThePools)
{
    SetNow(0);
    // The 200 queues live at the same time and die together when the vector goes out of scope, so
    // each round has the same peak demand.
    const auto churn = [] {
        std::vector<std::unique_ptr<TBlitMotorContainer>> queues;
        for (int i = 0; i < 200; ++i) {
            queues.push_back(std::make_unique<TBlitMotorContainer>(std::make_unique<TStandingMotor>(TMyPoint(i, i))));
            queues.back()->Update(Ms(0));
        }
    };
    // The first round lets the pools grow to that peak. The block sizes are read only afterwards.
    churn();
    const std::size_t queueBlock = TClassPool<TBlitMotorContainer>::Get().GetNextBlockChunks();
    const std::size_t motorBlock = TClassPool<TStandingMotor>::Get().GetNextBlockChunks();
    for (int round = 0; round < 50; ++round)
        churn();
    EXPECT_EQ(TClassPool<TBlitMotorContainer>::Get().GetNextBlockChunks(), queueBlock);
    EXPECT_EQ(TClassPool<TStandingMotor>::Get().GetNextBlockChunks(), motorBlock);
    // This expects exactly zero, not a baseline, so no other test may leave a queue alive in this
    // process.
    EXPECT_EQ(TClassPool<TBlitMotorContainer>::Get().GetChunksInUse(), 0u);
}
