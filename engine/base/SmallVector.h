#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// A list that keeps up to N items in place and goes to the heap only past that: for the
// short-lived lists of a frame (candidates to draw from, hits to sort), so that they cost no
// allocation in the usual case. Items are plain values (pointers, numbers, small structs).
template <class T, size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "SmallVector holds plain values");

  public:
    SmallVector() = default;
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;

    void push_back(const T& v) {
        if (size_ == capacity_) Grow();
        data_[size_++] = v;
    }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& back() { return data_[size_ - 1]; }
    // Whether the items still fit in place (for tests).
    bool inPlace() const { return data_ == inPlace_; }

  private:
    void Grow() {
        auto bigger = std::make_unique<T[]>(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.get());
        heap_ = std::move(bigger);
        data_ = heap_.get();
        capacity_ *= 2;
    }

    T inPlace_[N];
    std::unique_ptr<T[]> heap_;
    T* data_ = inPlace_;
    size_t size_ = 0;
    size_t capacity_ = N;
};

}  // namespace engine
