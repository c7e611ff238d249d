#include "LargeArray.h"

#include <array>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace tiravel {

namespace {

std::size_t pageSize()
{
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Below this many whole pages, writing zeros is cheaper than a system call
// and the faults that bring the pages back.
constexpr std::size_t kPagesWorthReturning = 4;

// Blocks released with their pages handed back, kept mapped for the next
// array of the same size. A fresh analysis state per file would otherwise
// map and unmap some 17 MB per file, and while one thread maps or unmaps,
// the page faults of every other thread of the process wait: the batch
// analyser's jobs ran one after the other.
class SpareBlocks {
public:
    void* take(std::size_t bytes)
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < count_; ++i) {
            if (blocks_[i].bytes == bytes) {
                void* memory = blocks_[i].memory;
                blocks_[i] = blocks_[--count_];
                return memory;
            }
        }
        return nullptr;
    }
    // False when there is no room: the caller unmaps the block.
    bool keep(void* memory, std::size_t bytes)
    {
        const std::lock_guard lock(mutex_);
        if (count_ == blocks_.size())
            return false;
        blocks_[count_++] = {memory, bytes};
        return true;
    }

private:
    struct Block {
        void* memory;
        std::size_t bytes;
    };
    std::mutex mutex_;
    std::array<Block, 32> blocks_{};
    std::size_t count_ = 0;
};

SpareBlocks& spareBlocks()
{
    static SpareBlocks blocks;
    return blocks;
}

} // namespace

void* allocateZeroPages(std::size_t bytes)
{
    if (void* memory = spareBlocks().take(bytes))
        return memory;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return memory;
}

// The pages go back to the system, which gives zero pages when they are
// next touched; the mapping itself is kept for reuse when there is room.
void releasePages(void* memory, std::size_t bytes) noexcept
{
    if (madvise(memory, bytes, MADV_DONTNEED) != 0 || !spareBlocks().keep(memory, bytes))
        munmap(memory, bytes);
}

void zeroBytes(void* memory, std::size_t offset, std::size_t count)
{
    auto* bytes = static_cast<unsigned char*>(memory);
    const std::size_t page = pageSize();
    const std::size_t end = offset + count;
    // The whole pages inside [offset, end); the block starts on a page.
    const std::size_t firstPage = (offset + page - 1) / page * page;
    const std::size_t endPage = end / page * page;
    if (endPage <= firstPage || (endPage - firstPage) / page < kPagesWorthReturning
        || madvise(bytes + firstPage, endPage - firstPage, MADV_DONTNEED) != 0) {
        std::memset(bytes + offset, 0, count);
        return;
    }
    std::memset(bytes + offset, 0, firstPage - offset);
    std::memset(bytes + endPage, 0, end - endPage);
}

} // namespace tiravel
