// Element types and per-pixel maps of the workspace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "basics/vec3.h"

namespace tevra {

// Three bytes: red, green, blue of an input image, the needle picture or the rendered picture.
struct PixelTriple {
    std::uint8_t v[3] = {0, 0, 0};
    std::uint8_t& operator[](int i) { return v[i]; }
    const std::uint8_t& operator[](int i) const { return v[i]; }
};

// Zeroed elements in one block from calloc, which takes large blocks as fresh pages from the
// system: they read as zero without being filled, and cost nothing until they are first touched.
// All bits zero must be the element's zero value.
template <class T>
class ZeroedBlock {
    static_assert(std::is_trivially_copyable_v<T>, "the block copies its elements as bytes");

  public:
    ZeroedBlock() = default;
    // count zeroed elements; throws std::bad_alloc when memory runs out.
    explicit ZeroedBlock(std::size_t count) : m_size(count) {
        if (count == 0) return;
        m_data = static_cast<T*>(std::calloc(count, sizeof(T)));
        if (!m_data) throw std::bad_alloc();
    }
    ZeroedBlock(const ZeroedBlock& other) : m_size(other.m_size) {
        if (m_size == 0) return;
        m_data = static_cast<T*>(std::malloc(m_size * sizeof(T)));
        if (!m_data) throw std::bad_alloc();
        std::memcpy(m_data, other.m_data, m_size * sizeof(T));
    }
    ZeroedBlock(ZeroedBlock&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    ZeroedBlock& operator=(const ZeroedBlock& other) {
        if (this != &other) *this = ZeroedBlock(other);
        return *this;
    }
    ZeroedBlock& operator=(ZeroedBlock&& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        return *this;
    }
    ~ZeroedBlock() { std::free(m_data); }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    std::size_t size() const { return m_size; }

  private:
    T* m_data = nullptr;
    std::size_t m_size = 0;
};

// A per-pixel map indexed [x][y] (column, then row), held in one contiguous block, column by
// column, so that map[x][y][element] reads as in the rest of the program. Every element starts
// zeroed, so nothing ever reads uninitialised memory.
template <class T>
class PixelMap {
  public:
    // Allocates width × height zeroed elements; throws std::bad_alloc when memory runs out.
    void Allocate(int width, int height) {
        m_columns = width;
        m_rows = height;
        m_data = ZeroedBlock<T>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
    T* operator[](int x) { return m_data.data() + static_cast<std::size_t>(x) * m_rows; }
    const T* operator[](int x) const {
        return m_data.data() + static_cast<std::size_t>(x) * m_rows;
    }
    T* Data() { return m_data.data(); }
    const T* Data() const { return m_data.data(); }
    std::size_t Size() const { return m_data.size(); }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

  private:
    ZeroedBlock<T> m_data;
    int m_columns = 0;
    int m_rows = 0;
};

using Vec3Map = PixelMap<Vec3>;
using PixelMap8 = PixelMap<PixelTriple>;

}  // namespace tevra
