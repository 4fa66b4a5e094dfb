#include "import/reference_input.h"

#include <matio.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "basics/translation.h"
#include "import/import_error.h"
#include "import/mat_structure.h"
#include "io/codecs/image_read.h"
#include "io/codecs/png_codec.h"
#include "io/codecs/tiff_codec.h"
#include "io/formats/file_error.h"
#include "io/formats/whole_file.h"

namespace tevra::import {

namespace {

std::string SizeText(int w, int h) { return std::to_string(w) + Tr("×") + std::to_string(h); }

[[noreturn]] void WrongSize(const std::string& path, int w, int h, int width, int height) {
    throw ImportError(Tr("「") + path + Tr("」の大きさ ") + SizeText(w, h) +
                      Tr(" が画像の大きさ ") + SizeText(width, height) + Tr(" と違います"));
}

// Turns values read in file order (rows from the top, x y z per pixel) into normals.
NormalPicture FromComponents(int width, int height, bool yUp,
                             const std::function<double(std::size_t pixel, int k)>& value) {
    NormalPicture picture{
        width, height, std::vector<Vec3>(static_cast<std::size_t>(width) * height), {}};
    for (std::size_t p = 0; p < picture.normals.size(); ++p) {
        Vec3 n{{value(p, 0), value(p, 1), value(p, 2)}};
        if (yUp) n[1] = -n[1];
        if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2])) {
            n = Vec3{};
            picture.nonFinite.resize(picture.normals.size());
            picture.nonFinite[p] = 1;
        }
        picture.normals[p] = n;
    }
    return picture;
}

void QuietMatio(int, char*) {}

NormalPicture ReadMat(const std::string& path, const std::string& variable, bool yUp, int width,
                      int height) {
    // The file's own layout first: libmatio takes a cut file, or an array shorter than its
    // dimensions, as whole.
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    CheckMatElements(path, bytes);
    Mat_LogInitFunc("tevra-import", QuietMatio);
    std::unique_ptr<mat_t, int (*)(mat_t*)> mat(Mat_Open(path.c_str(), MAT_ACC_RDONLY), Mat_Close);
    if (!mat) throw FileError(path, Tr("MATLAB のファイルとして読めません"));
    // The array's class and dimensions are checked before its data is read (or inflated): a
    // small file may claim gigabytes.
    std::unique_ptr<matvar_t, void (*)(matvar_t*)> info(
        Mat_VarReadInfo(mat.get(), variable.c_str()), Mat_VarFree);
    if (!info)
        throw ImportError(Tr("「") + path + Tr("」に変数「") + variable + Tr("」がありません"));
    const auto notArray = [&] {
        return ImportError(Tr("「") + path + Tr("」の変数「") + variable +
                           Tr("」は 高さ×幅×3 の実数の配列ではありません"));
    };
    if (info->isComplex || (info->class_type != MAT_C_DOUBLE && info->class_type != MAT_C_SINGLE) ||
        info->rank != 3 || info->dims[2] != 3)
        throw notArray();
    if (info->dims[0] != static_cast<std::size_t>(height) ||
        info->dims[1] != static_cast<std::size_t>(width))
        WrongSize(path, static_cast<int>(std::min<std::size_t>(info->dims[1], INT_MAX)),
                  static_cast<int>(std::min<std::size_t>(info->dims[0], INT_MAX)), width, height);
    CheckMatArrayData(path, bytes, variable, static_cast<std::uint64_t>(width) * height * 3);
    info.reset();
    Mat_Rewind(mat.get());
    std::unique_ptr<matvar_t, void (*)(matvar_t*)> var(Mat_VarRead(mat.get(), variable.c_str()),
                                                       Mat_VarFree);
    if (!var)
        throw ImportError(Tr("「") + path + Tr("」に変数「") + variable + Tr("」がありません"));
    const bool real = !var->isComplex &&
                      (var->class_type == MAT_C_DOUBLE || var->class_type == MAT_C_SINGLE) &&
                      var->data != nullptr;
    if (!real || var->rank != 3 || var->dims[2] != 3) throw notArray();
    const int h = static_cast<int>(var->dims[0]), w = static_cast<int>(var->dims[1]);
    if (w != width || h != height) WrongSize(path, w, h, width, height);
    // MATLAB arrays are column-major: element (row, column, k) at row + H · (column + W · k).
    const std::size_t plane = static_cast<std::size_t>(w) * h;
    const auto index = [&](std::size_t p, int k) {
        const std::size_t row = p / w, column = p % w;
        return row + static_cast<std::size_t>(h) * column + plane * k;
    };
    if (var->class_type == MAT_C_DOUBLE) {
        const double* d = static_cast<const double*>(var->data);
        return FromComponents(w, h, yUp, [&](std::size_t p, int k) { return d[index(p, k)]; });
    }
    const float* f = static_cast<const float*>(var->data);
    return FromComponents(w, h, yUp, [&](std::size_t p, int k) { return f[index(p, k)]; });
}

// The text of one entry of a NumPy header's dictionary: from after "'key':" to the next comma
// outside parentheses (or the closing brace), blanks at both ends removed; empty when missing.
std::string NpyValue(const std::string& header, const std::string& key) {
    const std::size_t at = header.find("'" + key + "'");
    if (at == std::string::npos) return "";
    std::size_t i = header.find(':', at);
    if (i == std::string::npos) return "";
    const std::size_t begin = ++i;
    int depth = 0;
    for (; i < header.size(); ++i) {
        const char c = header[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if ((c == ',' && depth == 0) || c == '}') break;
    }
    const std::string value = header.substr(begin, i - begin);
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// "(512, 612, 3)" as numbers; empty when it is not a tuple of up to nine-digit numbers.
std::vector<long long> NpyShape(const std::string& text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return {};
    std::vector<long long> values;
    std::string digits;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (digits.size() == 9) return {};
            digits += c;
        } else if (c == ',' || c == ')') {
            // Only the closing parenthesis may follow an empty element: "(3,)".
            if (digits.empty() && c == ',') return {};
            if (!digits.empty()) values.push_back(std::stoll(digits));
            digits.clear();
        } else if (c != ' ') {
            return {};
        }
    }
    return values;
}

bool IsNpy(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 10 && std::memcmp(bytes.data(), "\x93NUMPY", 6) == 0;
}

NormalPicture ReadNpy(const std::string& path, const std::vector<std::uint8_t>& bytes, bool yUp,
                      int width, int height) {
    const int major = bytes[6];
    const std::size_t lengthBytes = major == 1 ? 2 : 4;
    std::size_t headerLength = 0;
    for (std::size_t i = 0; i < lengthBytes && 8 + i < bytes.size(); ++i)
        headerLength |= static_cast<std::size_t>(bytes[8 + i]) << (8 * i);
    const std::size_t start = 8 + lengthBytes + headerLength;
    if (start > bytes.size()) throw FileError(path, Tr("NumPy の見出しが壊れています"));
    const std::string header(bytes.begin() + 8 + static_cast<std::ptrdiff_t>(lengthBytes),
                             bytes.begin() + static_cast<std::ptrdiff_t>(start));
    const std::string type = NpyValue(header, "descr");
    const std::vector<long long> shape = NpyShape(NpyValue(header, "shape"));
    const bool floats = type == "'<f8'" || type == "'<f4'" || type == "'=f8'" || type == "'=f4'" ||
                        type == "'|f8'" || type == "'|f4'";
    if (!floats || NpyValue(header, "fortran_order") != "False")
        throw ImportError(Tr("「") + path +
                          Tr("」は C 順の float32 か float64 の NumPy 配列ではありません"));
    if (shape.size() != 3 || shape[2] != 3)
        throw ImportError(Tr("「") + path + Tr("」の形が 高さ×幅×3 ではありません"));
    const long long h = shape[0], w = shape[1];
    if (w != width || h != height)
        WrongSize(path, static_cast<int>(w), static_cast<int>(h), width, height);
    const std::size_t size = type[3] == '8' ? 8 : 4;
    const std::size_t count = static_cast<std::size_t>(w) * h * 3;
    if (bytes.size() - start < count * size)
        throw FileError(path, Tr("NumPy のデータが短すぎます"));
    const std::uint8_t* data = bytes.data() + start;
    return FromComponents(width, height, yUp, [&](std::size_t p, int k) {
        if (size == 8) {
            double v;
            std::memcpy(&v, data + (p * 3 + k) * 8, 8);
            return v;
        }
        float v;
        std::memcpy(&v, data + (p * 3 + k) * 4, 4);
        return static_cast<double>(v);
    });
}

}  // namespace

MaskPicture ReadMaskPicture(const std::string& path) {
    const imageio::Image image = imageio::ReadImage(path);
    MaskPicture mask{
        image.width, image.height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(image.width) * image.height)};
    const int colours = image.channels >= 3 ? 3 : 1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            bool inside = false;
            for (int c = 0; c < colours; ++c) inside = inside || image.At(x, y, c) != 0;
            mask.inside[static_cast<std::size_t>(y) * image.width + x] = inside ? 1 : 0;
        }
    return mask;
}

NormalPicture ReadGroundTruth(const std::string& path, const std::string& variable, bool yUp,
                              int width, int height) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".mat") return ReadMat(path, variable, yUp, width, height);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (IsNpy(bytes)) return ReadNpy(path, bytes, yUp, width, height);
    if (imageio::IsTiff(bytes)) {
        const imageio::FloatImage f = imageio::DecodeFloatTiff(path, bytes);
        if (f.channels < 3)
            throw ImportError(Tr("「") + path + Tr("」は 3 成分の浮動小数点 TIFF ではありません"));
        if (f.width != width || f.height != height)
            WrongSize(path, f.width, f.height, width, height);
        const std::size_t c = static_cast<std::size_t>(f.channels);
        return FromComponents(width, height, yUp,
                              [&](std::size_t p, int k) { return f.samples[p * c + k]; });
    }
    if (imageio::IsPng(bytes)) {
        const imageio::Image png = imageio::DecodePng(path, bytes, false, nullptr);
        if (png.bitDepth != 16 || png.channels < 3)
            throw ImportError(Tr("「") + path + Tr("」は 16 ビット RGB の法線 PNG ではありません"));
        if (png.width != width || png.height != height)
            WrongSize(path, png.width, png.height, width, height);
        NormalPicture picture = FromComponents(width, height, yUp, [&](std::size_t p, int k) {
            return png.samples[p * static_cast<std::size_t>(png.channels) + k] / 65535.0 * 2.0 -
                   1.0;
        });
        // Background codes (often black) do not decode to unit vectors.
        for (Vec3& n : picture.normals) {
            const double length = Norm(n);
            if (std::abs(length - 1.0) > 0.1)
                n = Vec3{};
            else
                for (int k = 0; k < 3; ++k) n[k] /= length;
        }
        return picture;
    }
    const std::size_t expected = static_cast<std::size_t>(width) * height * 3 * sizeof(double);
    if (bytes.size() != expected)
        throw ImportError(
            Tr("「") + path + Tr("」は .mat、.npy、浮動小数点 TIFF、16 ビット PNG でなく、") +
            SizeText(width, height) + Tr(" の法線ファイル（") + std::to_string(expected) +
            Tr(" バイト）でもありません（") + std::to_string(bytes.size()) + Tr(" バイト）"));
    return FromComponents(width, height, yUp, [&](std::size_t p, int k) {
        double v;
        std::memcpy(&v, bytes.data() + (p * 3 + k) * 8, 8);
        return v;
    });
}

}  // namespace tevra::import
