// SPDX-License-Identifier: GPL-2.0-or-later
// A picture's bytes: its own, or a decoder's buffer taken over as it is, so that a large
// picture is never held twice.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// Holds a run of bytes in one of two stores: a vector of its own, or a buffer lent by a decoder
// together with the call that gives it back. Whether borrowed_ is set decides which one counts,
// and size() and data() make that choice for the iterators and indexing. Writing through them
// changes a borrowed buffer in place. The members that resize or refill go through own(), which
// moves to the vector first, so pointers taken earlier may then dangle.
class PixelBytes {
public:
    using value_type = std::uint8_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    PixelBytes() = default;
    PixelBytes(std::vector<std::uint8_t> bytes) : owned_(std::move(bytes)) { }
    PixelBytes(std::initializer_list<std::uint8_t> bytes) : owned_(bytes) { }
    // A copy has its own vector even when the source is borrowed, since the release may run only
    // once; a move hands the buffer over instead.
    PixelBytes(const PixelBytes& other) : owned_(other.begin(), other.end()) { }
    PixelBytes(PixelBytes&&) noexcept = default;
    PixelBytes& operator=(const PixelBytes& other)
    {
        if (this != &other)
            *this = PixelBytes(other);
        return *this;
    }
    PixelBytes& operator=(PixelBytes&&) noexcept = default;

    // The first `size` bytes of a buffer that `release` gives back once they are not needed.
    static PixelBytes borrow(std::uint8_t* data, std::size_t size, std::function<void()> release)
    {
        PixelBytes bytes;
        // unique_ptr calls its deleter only for a non-null pointer, so `release` runs once for a
        // real buffer and not at all for a null one.
        bytes.borrowed_ =
            Borrowed(data, [release = std::move(release)](std::uint8_t*) { release(); });
        bytes.borrowedSize_ = size;
        return bytes;
    }

    std::size_t size() const { return borrowed_ ? borrowedSize_ : owned_.size(); }
    bool empty() const { return size() == 0; }
    std::uint8_t* data() { return borrowed_ ? borrowed_.get() : owned_.data(); }
    const std::uint8_t* data() const { return borrowed_ ? borrowed_.get() : owned_.data(); }
    std::uint8_t& operator[](std::size_t i) { return data()[i]; }
    std::uint8_t operator[](std::size_t i) const { return data()[i]; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }

    // Growing or refilling works on bytes of its own, a borrowed buffer copied first.
    void resize(std::size_t size) { own().resize(size); }
    void assign(std::size_t size, std::uint8_t value) { own().assign(size, value); }
    void reserve(std::size_t size) { own().reserve(size); }
    void push_back(std::uint8_t value) { own().push_back(value); }
    template <typename Input> void insert(const_iterator at, Input first, Input last)
    {
        // Taken before own(), which may release the buffer that `at` points into; an offset of 6
        // stays valid in the new vector.
        const auto offset = static_cast<std::ptrdiff_t>(at - begin());
        std::vector<std::uint8_t>& bytes = own();
        bytes.insert(bytes.begin() + offset, first, last);
    }

    friend bool operator==(const PixelBytes& a, const PixelBytes& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::vector<std::uint8_t>& own()
    {
        if (borrowed_) {
            // The copy must precede the reset: begin() and end() still read the borrowed buffer
            // here, and reset() releases it.
            owned_.assign(begin(), end());
            borrowed_.reset();
            borrowedSize_ = 0;
        }
        return owned_;
    }

    using Borrowed = std::unique_ptr<std::uint8_t, std::function<void(std::uint8_t*)>>;

    std::vector<std::uint8_t> owned_;
    Borrowed borrowed_;
    // Counts only while borrowed_ is set; a moved-from object may keep an old value, which size()
    // ignores.
    std::size_t borrowedSize_ = 0;
};
