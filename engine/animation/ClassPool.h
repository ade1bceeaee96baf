#pragma once

#include <boost/pool/pool.hpp>

#include <cstddef>
#include <new>

namespace GFX {

// A free list of equal chunks for one class of small, short-lived objects (time-interval
// functions, motors, their points). The first block holds 32 chunks and every further block twice
// as many as the one before; a released chunk goes back onto the free list, so a steady stream of
// objects stops growing the pool once the peak is covered. Blocks go back to the system only when
// the pool dies. Main thread only: there is no lock.
template <class UserAllocator = boost::default_user_allocator_new_delete> class TChunkPool
{
public:
    static constexpr std::size_t kFirstBlockChunks = 32;

    explicit TChunkPool(std::size_t chunkSize) : m_pool(chunkSize, kFirstBlockChunks) {}
    TChunkPool(const TChunkPool&) = delete;
    TChunkPool& operator=(const TChunkPool&) = delete;

    // A pool that cannot grow throws std::bad_alloc: no caller checks for a null object.
    void* Allocate()
    {
        void* chunk = m_pool.malloc();
        if (chunk == nullptr)
            throw std::bad_alloc();
        ++m_chunksInUse;
        return chunk;
    }

    void Release(void* chunk) noexcept
    {
        m_pool.free(chunk);
        --m_chunksInUse;
    }

    std::size_t GetChunkSize() const { return m_pool.get_requested_size(); }
    std::size_t GetChunksInUse() const { return m_chunksInUse; }
    // Doubles with every block the pool adds; a pool that does not grow keeps it.
    std::size_t GetNextBlockChunks() const { return m_pool.get_next_size(); }

private:
    boost::pool<UserAllocator> m_pool;
    std::size_t m_chunksInUse = 0;
};

// The pool of class T, used by T's own operator new and operator delete:
//
//     static void* operator new(std::size_t size) { return TClassPool<TLinearTIF>::Allocate(size); }
//     static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TLinearTIF>::Release(p, size); }
//
// A derived class that brings no pool of its own inherits these operators with a larger size; its
// objects then come from the general heap instead of overrunning T's chunks. The sized delete gets
// the size of the dynamic type from the virtual destructor, so both sides agree.
template <class T> class TClassPool
{
public:
    static void* Allocate(std::size_t size)
    {
        if (size != sizeof(T))
            return ::operator new(size);
        return Get().Allocate();
    }

    static void Release(void* pointer, std::size_t size) noexcept
    {
        if (pointer == nullptr)
            return;
        if (size != sizeof(T)) {
            ::operator delete(pointer);
            return;
        }
        Get().Release(pointer);
    }

    static TChunkPool<>& Get()
    {
        static_assert(alignof(T) <= alignof(void*), "pool chunks are only pointer-aligned");
        // Never destroyed: objects owned by other statics may still be deleted during exit, after a
        // pool destroyed in reverse construction order would be gone. The system takes the blocks
        // back with the process.
        static TChunkPool<>* const pool = new TChunkPool<>(sizeof(T));
        return *pool;
    }
};

} // namespace GFX
