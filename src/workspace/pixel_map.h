// Element types and per-pixel maps of the workspace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevra {

// Three doubles: x, y, z of a normal or light; red, green, blue of an albedo.
struct Vec3 {
    double v[3] = {0.0, 0.0, 0.0};
    double& operator[](int i) { return v[i]; }
    const double& operator[](int i) const { return v[i]; }
};

// Three bytes: red, green, blue of an input image, the needle picture or the rendered picture.
struct PixelTriple {
    std::uint8_t v[3] = {0, 0, 0};
    std::uint8_t& operator[](int i) { return v[i]; }
    const std::uint8_t& operator[](int i) const { return v[i]; }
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
        m_data.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), T{});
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
    std::vector<T> m_data;
    int m_columns = 0;
    int m_rows = 0;
};

using Vec3Map = PixelMap<Vec3>;
using PixelMap8 = PixelMap<PixelTriple>;

}  // namespace tevra
