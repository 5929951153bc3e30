#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace ew {

// A list of plain values that keeps its first N in place and moves to the
// heap only beyond them, so the short lists built every frame (a kill's
// items) cost no allocation while a long one read from a file still fits.
// clear() keeps a heap block it once needed for the next long list.
template <typename T, std::size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>, "kept in place by plain copies");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = std::size_t;

    SmallVector() = default;
    SmallVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    SmallVector(const std::vector<T>& values) { assign(values.data(), values.data() + values.size()); }
    SmallVector(const SmallVector& o) { assign(o.begin(), o.end()); }
    SmallVector& operator=(const SmallVector& o) {
        if (this != &o) assign(o.begin(), o.end());
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> values) {
        assign(values.begin(), values.end());
        return *this;
    }
    SmallVector& operator=(const std::vector<T>& values) {
        assign(values.data(), values.data() + values.size());
        return *this;
    }

    void assign(const T* first, const T* last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }
    void push_back(const T& v) {
        if (_size < N && !_onHeap) {
            _inline[_size++] = v;
            return;
        }
        if (!_onHeap) {
            _heap.assign(_inline.begin(), _inline.begin() + static_cast<std::ptrdiff_t>(_size));
            _onHeap = true;
        }
        _heap.push_back(v);
        ++_size;
    }
    void pop_back() {
        if (_size == 0) return;
        --_size;
        if (_onHeap) _heap.pop_back();
    }
    // Removes [first, last), keeping the order of the rest.
    T* erase(T* first, T* last) {
        const std::size_t at = static_cast<std::size_t>(first - data());
        const std::size_t n = static_cast<std::size_t>(last - first);
        std::copy(last, end(), first);
        _size -= n;
        if (_onHeap) _heap.resize(_size);
        return data() + at;
    }
    T* erase(T* at) { return erase(at, at + 1); }
    void clear() {
        _size = 0;
        _heap.clear();
        _onHeap = false;
    }

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T* data() { return _onHeap ? _heap.data() : _inline.data(); }
    const T* data() const { return _onHeap ? _heap.data() : _inline.data(); }
    T* begin() { return data(); }
    T* end() { return data() + _size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _size; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& back() { return data()[_size - 1]; }
    const T& back() const { return data()[_size - 1]; }

    friend bool operator==(const SmallVector& a, const SmallVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<T, N> _inline{};
    std::size_t _size = 0;
    bool _onHeap = false;
    std::vector<T> _heap;  // all of the values once they outgrow _inline
};

}  // namespace ew
