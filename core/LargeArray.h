#pragma once

#include "FixedArray.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace tiravel {

// Memory of its own for a large array, straight from the system and zero
// from the start: none of its pages is touched (so none costs anything)
// until an entry is written, and zeroing whole pages hands them back
// instead of writing them.
void* allocateZeroPages(std::size_t bytes);
void releasePages(void* memory, std::size_t bytes) noexcept;
// Sets bytes [offset, offset + count) of a block from allocateZeroPages to zero.
void zeroBytes(void* memory, std::size_t offset, std::size_t count);

// Fixed-size array with FixedArray's checked indexes for the program's
// large buffers (a sound, the frame table): creating one costs no more than
// its bookkeeping, whatever its size, and its entries read as zero until
// written. Copies copy every entry.
template <typename T, std::size_t N>
class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
        "entries live in raw pages: all-zero bytes must be a valid zero entry");

public:
    LargeArray()
        : data_(static_cast<T*>(allocateZeroPages(kBytes)))
    {
    }
    LargeArray(const LargeArray& other)
        : LargeArray()
    {
        std::memcpy(data_, other.data_, kBytes);
    }
    LargeArray& operator=(const LargeArray& other)
    {
        if (this != &other)
            std::memcpy(data_, other.data_, kBytes);
        return *this;
    }
    ~LargeArray() { releasePages(data_, kBytes); }

    T& operator[](std::size_t i)
    {
        if (i >= N) [[unlikely]]
            indexOutOfBounds(i, N);
        return data_[i];
    }
    const T& operator[](std::size_t i) const
    {
        if (i >= N) [[unlikely]]
            indexOutOfBounds(i, N);
        return data_[i];
    }
    static constexpr std::size_t size() { return N; }
    void fill(const T& value) { std::fill(data_, data_ + N, value); }
    // Sets entries [first, first + count) to zero; the pages wholly inside
    // go back to the system, which gives zero pages when they are next used.
    void zero(std::size_t first, std::size_t count)
    {
        if (first > N || count > N - first) [[unlikely]]
            indexOutOfBounds(first + count, N);
        zeroBytes(data_, first * sizeof(T), count * sizeof(T));
    }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + N; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + N; }

private:
    static constexpr std::size_t kBytes = sizeof(T) * N;
    T* data_;
};

// Rows x columns table of LargeArray storage, indexed table[row][column], both checked.
template <typename T, std::size_t Rows, std::size_t Cols>
using LargeTable = LargeArray<FixedArray<T, Cols>, Rows>;

} // namespace tiravel
