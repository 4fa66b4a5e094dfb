// Importing a set of photographs with their light directions as an input set of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "import/fit.h"
#include "import/light_sources.h"
#include "import/placement.h"
#include "import/radiometry.h"

namespace tevra::import {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;
inline constexpr int kMinImages = 3;
inline constexpr int kMaxImages = 10;
// The share of the set's brightest values that the default scale puts at 255 (and above).
inline constexpr double kDefaultBrightShare = 0.001;
// The white point may lie no higher than kHighlightRoom times the value at the top
// kSignalShare of the object's values, which a highlight's few pixels cannot move.
inline constexpr double kSignalShare = 0.05;
inline constexpr double kHighlightRoom = 1.5;
// Fewer grey levels than this for the object's own signal (its kSignalShare value) are warned of.
inline constexpr double kFewLevels = 64.0;

struct ImportRequest {
    std::vector<std::string> images;  // in light order
    std::vector<Vec3> lights;         // as given, one per image
    LightFolding folding;
    Radiometry radiometry;
    std::optional<Region> crop;
    FrameSize size;  // the set's frame: 640 × 480 unless asked otherwise
    // Empty, or red, green, blue per image: each image channel is divided by its value.
    std::vector<Vec3> channelIntensities;
    std::string mask;         // empty, or a picture of the photographs' size (non-zero inside)
    std::string groundTruth;  // empty, or true normals of the photographs' size
    std::string groundTruthVariable = "Normal_gt";  // the variable of a .mat ground truth
    bool groundTruthYUp = false;                    // the file's y points up the picture
    // The sample value, in the images' own units (0..255 or 0..65535), that becomes 255. When
    // unset: full white for 8-bit sets, and for sets with 16-bit or float images the value that
    // puts the brightest 0.1 % of the fitted values (inside the mask when there is one) at 255.
    // Float pictures count 1.0 as full white.
    std::optional<double> white;
    std::string folder = ".";
    std::string prefix = "scene";
    int threads = 0;  // 0: one per processor
    // Most bytes the pictures being decoded at one time may take; 0: a quarter of the physical
    // memory. Fewer pictures are decoded together when the set is large.
    std::uint64_t decodeBudget = 0;
    // Most bytes the set's frames, kept until it is written, and its decoding may take together;
    // 0: three quarters of the physical memory. A larger set is refused before any decoding.
    std::uint64_t memoryBudget = 0;
    // The other files the command read for this set (light lists, intensities, a data set's
    // lists): an output whose name is one of them, or one of the images, mask or truth, is
    // refused.
    std::vector<std::string> readFiles;
};

struct ImportResult {
    std::vector<std::string> imageFiles;  // PREFIX.INDEX.W.H.uchar.img.tev
    std::vector<std::string> lightFiles;  // PREFIX.INDEX.light.tev
    std::vector<Vec3> lights;             // as written
    int sourceWidth = 0;
    int sourceHeight = 0;
    FramePlacement placement;
    std::string maskFile;         // PREFIX.mask.W.H.uchar, when a mask was given
    std::string groundTruthFile;  // PREFIX.W.H.gtnormal.tev, when true normals were given
    std::string placementFile;    // PREFIX.placement.txt
    double factor = 0.0;          // 8-bit value = linear value (0..1 of full white) × factor
    double clippedShare = 0.0;    // share of the fitted values that reached 255
    double signalLevel = 0.0;     // the 8-bit level of the brightest 5 % of the object's values
    std::vector<std::string>
        removedFiles;  // files of indices beyond this set, left by an earlier import
    std::vector<std::string> warnings;  // what the set holds that the user should know of
};

// Checks the set (count 3 to 10, one light per image, one size, mask and true normals of the
// same size, a prefix that is a file-name part, no output over an input, frames that fit the
// memory budget), reads every image, places it without loss
// (placement.h), divides each channel by its intensity, scales the whole set with one factor and
// writes the image and light files, the mask (one byte per pixel, 1 inside), the true normals
// (the program's normal file layout, (0, 0, 0) outside the mask) placed exactly as the images,
// and the placement file: all of them under temporary names first, then each renamed over its
// target, so that a failure or an interruption leaves the earlier set whole. Only then are files
// of the same prefix left by an earlier import (other indices or sizes, a mask or true normals
// this import does not make) removed, so that the folder holds one set per prefix; the folder is
// locked meanwhile. Throws ImportError for a set that does not fit together or an output over an
// input, ImportLockError when another import holds the folder, ImportMemoryError for a picture
// or a set too large for the budgets ("メモリが足りません"), FileError for a file that cannot be
// read or written; nothing is written when any input fails to read.
ImportResult ImportSet(const ImportRequest& request);

// The pictures of a request placed in the set's frame, before any scale to 8 bits: the lights
// folded, the mask (1 inside) and the true normals in the frame ((0, 0, 0) outside the mask),
// empty when not given.
struct PlacedSet {
    std::vector<Vec3> lights;
    std::vector<int> depths;  // of each picture: 8, 16, or 32 for floats
    int sourceWidth = 0;
    int sourceHeight = 0;
    FramePlacement placement;
    std::vector<std::uint8_t> mask;
    std::vector<double> truth;
    std::vector<std::string> warnings;  // as ImportResult's
};

// Receives picture k placed in the frame: linear values, 1.0 the photographs' full white, each
// channel divided by its intensity. Called from several threads, each k once.
using FrameSink = std::function<void(std::size_t k, Frame&& frame)>;

// Checks the request as ImportSet does (with at most maxImages pictures; the memory as if keep
// held keptBytesPerSample bytes for each sample of every frame until the set is written), reads
// the mask and the true normals, places and decodes every picture, handing each to keep. Throws
// as ImportSet; writes nothing.
PlacedSet PlaceSet(const ImportRequest& request, int maxImages, std::uint64_t keptBytesPerSample,
                   const FrameSink& keep);

// An exclusive lock on a set's folder, held while a set is put in place and the earlier one's
// files removed, so that two imports into one folder never mix their files. Throws
// ImportLockError when another import holds it, FileError when the folder cannot be opened.
class SetFolderLock {
  public:
    explicit SetFolderLock(const std::string& folder);
    ~SetFolderLock();
    SetFolderLock(const SetFolderLock&) = delete;
    SetFolderLock& operator=(const SetFolderLock&) = delete;

  private:
    int m_fd = -1;
};

// The placement file's text: the placement, then one "picture INDEX PATH" line per picture
// (the photograph each index of the set came from).
std::string PlacementText(const PlacedSet& placed, const std::vector<std::string>& images);

// Throws ImportError naming both files when an output (or a file of an earlier set that the run
// removes) is one of the inputs: its name would be replaced after it was read, and the input
// lost. Links at output names do not count, since the writers replace them.
void CheckInputsKept(const std::vector<std::string>& inputs,
                     const std::vector<std::string>& outputs);

// Why a prefix cannot be used, or empty: it must be a part of a file name, not a path ("/"), not
// empty, "." or "..".
std::string PrefixProblem(const std::string& prefix);

// Bytes that decoding and fitting one picture of width × height may hold at its peak: the
// file's own rows and the samples (up to four channels of two bytes), and its rows resampled to
// the frame's width.
std::uint64_t DecodeCost(int width, int height);

// How many pictures of width × height to decode at one time: at most `wanted`, and no more than
// fit into budget bytes; 0 when not even one fits.
int PicturesDecodedTogether(int wanted, int width, int height, std::uint64_t budget);

// The default decode budget: a quarter of the physical memory.
std::uint64_t DefaultDecodeBudget();

// The default memory budget of a set: three quarters of the physical memory.
std::uint64_t DefaultMemoryBudget();

// The 8-bit level of a linear value under the set's factor: rounded, limited to 0..255.
std::uint8_t Quantise(double linear, double factor);

// The factor that puts the brightest `share` of values at 255 (255 for an all-black set).
double BrightShareFactor(std::vector<double> values, double share);

// The default white point of a 16-bit or float set from the object's values: the value below
// which all but the brightest 0.1 % lie reaches 255, unless that is more than kHighlightRoom times
// the value of the brightest 5 % (a shiny object, whose highlights would otherwise squeeze its
// shading into a few grey levels): then that value times kHighlightRoom reaches 255 and the
// highlights clip. `signal` receives the value of the brightest 5 %. 255 for an all-black set.
double WhitePointFactor(std::vector<double> values, double& signal);

}  // namespace tevra::import
