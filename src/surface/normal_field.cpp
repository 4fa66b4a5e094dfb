/*
 * Makes the domain of a normal field from its albedo, cleans it up, and assembles a field from the
 * workspace maps. TidyDomain runs the same flood fill twice, first over the outside pixels to find
 * holes, then over the inside pixels to find small parts. FieldFromMaps leaves the domain as the
 * albedo gives it, so tidying is a separate step for the caller.
 */
#include "surface/normal_field.h"

#include <stdexcept>

namespace tevra::surface {

std::vector<std::uint8_t> DomainFromAlbedo(const std::vector<Vec3>& albedo) {
    std::vector<std::uint8_t> domain(albedo.size(), 0);
    for (std::size_t i = 0; i < albedo.size(); ++i)
        domain[i] = (albedo[i][0] != 0.0 || albedo[i][1] != 0.0 || albedo[i][2] != 0.0) ? 1 : 0;
    return domain;
}

namespace {

// Labels the 4-connected regions of pixels whose value in `grid` equals `value`; returns the
// size of each region, label[i] = region or −1.
std::vector<std::size_t> Regions(const std::vector<std::uint8_t>& grid, std::uint8_t value,
                                 int width, int height, std::vector<int>& label) {
    const std::size_t pixels = grid.size();
    label.assign(pixels, -1);
    // An explicit stack replaces recursion, whose depth could reach the pixel count of a large
    // region.
    std::vector<std::size_t> sizes, stack;
    for (std::size_t start = 0; start < pixels; ++start) {
        if (grid[start] != value || label[start] >= 0) continue;
        const int region = static_cast<int>(sizes.size());
        sizes.push_back(0);
        // A pixel is labelled when it is pushed, not when it is popped, so it enters the stack
        // once and is counted once.
        label[start] = region;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            ++sizes.back();
            const int x = static_cast<int>(i % static_cast<std::size_t>(width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(width));
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                // The test on nx also keeps the fill from running off the end of one row into the
                // start of the next.
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
                const std::size_t n = static_cast<std::size_t>(ny[k]) * width + nx[k];
                if (grid[n] != value || label[n] >= 0) continue;
                label[n] = region;
                stack.push_back(n);
            }
        }
    }
    return sizes;
}

}  // namespace

void TidyDomain(std::vector<std::uint8_t>& domain, int width, int height) {
    std::vector<int> label;
    // Outside regions that touch no border are holes.
    Regions(domain, 0, width, height, label);
    std::vector<char> reachesBorder;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int region = label[static_cast<std::size_t>(y) * width + x];
            if (region < 0) continue;
            // Regions are numbered by their first pixel in row-major order, the order of this
            // scan, so the array has an entry for every region once the loop ends.
            if (reachesBorder.size() <= static_cast<std::size_t>(region))
                reachesBorder.resize(static_cast<std::size_t>(region) + 1, 0);
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                reachesBorder[static_cast<std::size_t>(region)] = 1;
        }
    // The fill does not cross diagonals, so an outside pixel that meets the rest of the background
    // only at a corner counts as a hole.
    for (std::size_t i = 0; i < domain.size(); ++i)
        if (label[i] >= 0 && !reachesBorder[static_cast<std::size_t>(label[i])]) domain[i] = 1;
    // Parts are measured after the holes are filled. A ring of 12 pixels around a 2 × 2 hole now
    // counts 16 and stays; measured earlier, it would have been dropped.
    const std::vector<std::size_t> sizes = Regions(domain, 1, width, height, label);
    for (std::size_t i = 0; i < domain.size(); ++i)
        if (label[i] >= 0 && sizes[static_cast<std::size_t>(label[i])] < kMinPartPixels)
            domain[i] = 0;
}

NormalField FieldFromMaps(const Vec3Map& normals, const Vec3Map& albedo) {
    NormalField field;
    field.width = normals.Columns();
    field.height = normals.Rows();
    if (albedo.Columns() != field.width || albedo.Rows() != field.height)
        throw std::invalid_argument("normal and albedo maps differ in size");
    field.normals.resize(field.PixelCount());
    field.albedo.resize(field.PixelCount());
    for (int y = 0; y < field.height; ++y)
        for (int x = 0; x < field.width; ++x) {
            // The maps are indexed column first and the field row by row, so each element is
            // placed by Index: at width 640, pixel (3, 2) goes to 2 × 640 + 3 = 1283.
            field.normals[field.Index(x, y)] = normals[x][y];
            field.albedo[field.Index(x, y)] = albedo[x][y];
        }
    field.domain = DomainFromAlbedo(field.albedo);
    return field;
}

}  // namespace tevra::surface
