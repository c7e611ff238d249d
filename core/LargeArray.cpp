#include "LargeArray.h"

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

} // namespace

void* allocateZeroPages(std::size_t bytes)
{
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return memory;
}

void releasePages(void* memory, std::size_t bytes) noexcept
{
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
