/*
 * Recognises picture sets that are to be held as floating-point values at their own size, and
 * loads them with lights, mask and true normals. FindWideSource looks at the paths and returns a
 * description with kind, size and file names, or nothing when they name no such set. WideSetBytes
 * works from that description alone, so the memory can be judged before LoadWideSet allocates it.
 * Loading fills one block ordered by pixel, then picture, then channel, and finally scales it by a
 * single brightness factor. Errors in the files leave as exceptions from the readers.
 */
#include "batch/wide_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "basics/parallel.h"
#include "import/dataset_command.h"
#include "import/import_error.h"
#include "import/light_sources.h"
#include "import/photo_input.h"
#include "io/formats/file_error.h"
#include "io/formats/light_file.h"
#include "io/formats/mask_file.h"
#include "io/formats/normal_file.h"

namespace tevra::batch {

namespace {

namespace fs = std::filesystem;

std::string Extension(const std::string& path) {
    std::string e = fs::path(path).extension().string();
    // Lower case makes ".PNG" match ".png"; the unsigned char parameter matters, since tolower is
    // undefined for negative values.
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

bool IsPhotograph(const std::string& path) {
    static const char* const kinds[] = {".png", ".jpg", ".jpeg", ".tif", ".tiff",
                                        ".tga", ".pgm", ".ppm",  ".pnm"};
    const std::string e = Extension(path);
    return std::find_if(std::begin(kinds), std::end(kinds),
                        [&](const char* k) { return e == k; }) != std::end(kinds);
}

// Photographs at their own size, linear as read, with the data set's lights, intensities, mask
// and truth.
WideSource FromRequest(import::ImportRequest request, const std::string& what) {
    WideSource source;
    source.kind = WideSource::Kind::Photographs;
    request.size = import::FrameSize{true, 0, 0};
    // Must precede the size query, which takes the first image.
    if (request.images.empty()) throw import::ImportError(what + ": 0");
    import::ReadPhotoSize(request.images[0], source.width, source.height);
    // The request is moved away here, so its images have to be looked at before this line.
    source.request = std::move(request);
    source.what = what;
    // The stem names the results: "sets/cat.lp" gives "cat". A path without a usable stem falls
    // back to "set".
    source.base = fs::path(what).stem().string();
    if (source.base.empty() || source.base == ".") source.base = "set";
    return source;
}

// Every measurement's grey level: the brightest 0.1 % of the object's values at 255, found on
// at most four million of them evenly spread.
double WhiteFactor(const WideSet& set) {
    // Counts the values inside the mask first, then takes each stride-th of them. An empty mask
    // means that all pixels belong to the object.
    const robust::WideSamples& s = set.samples;
    const std::size_t perPixel = static_cast<std::size_t>(s.n) * 3;
    std::size_t inside = 0;
    for (std::size_t p = 0; p < s.Pixels(); ++p) inside += set.mask.empty() || set.mask[p] != 0;
    const std::size_t total = inside * perPixel;
    // 100,000 pixels under 10 lights have 3,000,000 values; the division gives 0, raised to 1, so
    // all are used. Without that minimum, k % stride would divide by zero.
    const std::size_t stride = std::max<std::size_t>(1, total / 4000000);
    std::vector<double> values;
    std::size_t k = 0;
    for (std::size_t p = 0; p < s.Pixels(); ++p) {
        // Skipped pixels do not advance k, so the spacing counts the object's values alone.
        if (!set.mask.empty() && set.mask[p] == 0) continue;
        const float* v = s.At(p);
        for (std::size_t j = 0; j < perPixel; ++j, ++k)
            if (k % stride == 0) values.push_back(v[j]);
    }
    return import::BrightShareFactor(std::move(values), import::kDefaultBrightShare);
}

void Scale(robust::WideSamples& s, double factor, int threads) {
    // A row holds the values of all pictures for one line of pixels. Each task changes its own
    // row, so the threads need no lock.
    const std::size_t row = static_cast<std::size_t>(s.width) * s.n * 3;
    ParallelForDynamic(0, s.height, ResolveThreadCount(threads), [&](int y, int) {
        float* v = s.values.data() + static_cast<std::size_t>(y) * row;
        for (std::size_t k = 0; k < row; ++k) v[k] = static_cast<float>(v[k] * factor);
    });
}

// Puts picture k (3 values a pixel, rows from the top) into the pixel-by-pixel order, each value
// as `read` gives it.
template <class T, class Read>
void Scatter(robust::WideSamples& s, std::size_t k, const T* picture, Read read) {
    // With 4 pictures, pixel 2 of picture 1 goes to (2 * 4 + 1) * 3 = 27, that is values 27 to 29,
    // and is read from 6 to 8 of the picture. Different k never touch the same value.
    const std::size_t n = static_cast<std::size_t>(s.n);
    float* values = s.values.data();
    for (std::size_t p = 0; p < s.Pixels(); ++p)
        for (std::size_t c = 0; c < 3; ++c) values[(p * n + k) * 3 + c] = read(picture[p * 3 + c]);
}

}  // namespace

int WideSource::Count() const {
    return static_cast<int>(kind == Kind::FloatSet ? files.images.size() : request.images.size());
}

std::optional<WideSource> FindWideSource(const std::vector<std::string>& files,
                                         const std::string& lightsFile, std::ostream& out,
                                         std::ostream& err, bool quiet) {
    import::ImportRequest request;
    // A light list settles the matter first: the files are then taken as the pictures, in the
    // order given, without testing for a folder or an .lp file.
    if (!lightsFile.empty()) {
        request.images = files;
        request.lights = import::ReadLightList(lightsFile);
        return FromRequest(std::move(request), lightsFile);
    }
    // Without a light list, a single path has to stand for the whole set.
    if (files.size() != 1) return std::nullopt;
    const std::string& path = files[0];
    std::error_code error;
    if (fs::is_directory(path, error)) {
        // A float set takes precedence over a data set described by filenames.txt in the same
        // folder.
        if (const std::optional<FloatSetFiles> set = FindFloatSet(path)) {
            WideSource source;
            source.files = *set;
            source.width = set->width;
            source.height = set->height;
            source.what = path;
            source.base = fs::path(set->base).filename().string();
            source.setFolder = path;
            return source;
        }
        // A folder that has the file goes on to the data set import below, as a .txt path does.
        if (!fs::is_regular_file(fs::path(path) / "filenames.txt", error)) return std::nullopt;
    } else if (Extension(path) == ".lp") {
        // Image and light are added together, so that equal indices belong to one entry.
        for (const import::LpEntry& entry : import::ReadLpFile(path)) {
            request.images.push_back(entry.imagePath);
            request.lights.push_back(entry.light);
        }
        return FromRequest(std::move(request), path);
    } else if (Extension(path) != ".txt") {
        return std::nullopt;
    }
    import::DatasetOptions dataset;
    dataset.dataset = path;
    // Keeps the photographs' own size, in line with the frame that FromRequest sets.
    dataset.size = "native";
    import::ApplyDatasetOptions(dataset, false, request, out, err, quiet);
    // A trailing slash would leave the path without a file name and the base as "set"; trimmed,
    // "data/cat/" gives "cat".
    std::string what = path;
    while (what.size() > 1 && what.back() == '/') what.pop_back();
    return FromRequest(std::move(request), what);
}

bool NamesPhotographs(const std::vector<std::string>& files) {
    return std::any_of(files.begin(), files.end(), IsPhotograph);
}

std::uint64_t WideSetBytes(const WideSource& source) {
    // Each factor is widened before multiplying: 8000 × 6000 pixels with 100 pictures is
    // 4,800,000,000 measurements, already too many for a 32-bit int.
    return static_cast<std::uint64_t>(source.width) * static_cast<std::uint64_t>(source.height) *
           static_cast<std::uint64_t>(source.Count()) * kWideBytesPerMeasurement;
}

WideSet LoadWideSet(const WideSource& source, int threads) {
    WideSet set;
    robust::WideSamples& s = set.samples;
    s.width = source.width;
    s.height = source.height;
    s.n = source.Count();
    // Fresh pages, touched first on the threads in long runs of their own: the pictures, as they
    // are decoded, each write into every pixel's values, and many threads taking the same new
    // pages at once wait on each other's page-table locks.
    const std::size_t count = s.Pixels() * static_cast<std::size_t>(s.n) * 3;
    s.values = ZeroedBlock<float>(count);
    constexpr std::size_t kRun = std::size_t{1} << 20;  // values per run: 4 MiB
    // Rounded up so that a partial run is covered: 2,500,000 values make 3 runs, the last one
    // filling 402,848.
    ParallelForDynamic(0, static_cast<int>((count + kRun - 1) / kRun), ResolveThreadCount(threads),
                       [&](int run, int) {
                           float* begin = s.values.data() + static_cast<std::size_t>(run) * kRun;
                           std::fill(begin, begin + std::min(kRun, count - run * kRun), 0.0f);
                       });
    if (source.kind == WideSource::Kind::FloatSet) {
        const FloatSetFiles& files = source.files;
        for (std::size_t k = 0; k < files.images.size(); ++k) {
            // The picture is a temporary that lasts until Scatter returns, so one decoded picture
            // at a time is held beside the block. Values go in unchanged, negative ones included.
            Scatter(s, k, ReadFloatPicture(files.images[k], s.width, s.height).data(),
                    [](float v) { return v; });
            // Appended in picture order, so light k belongs to the measurements at index k.
            s.lights.push_back(ReadLightValues(files.lights[k]));
        }
        if (!files.mask.empty()) {
            set.mask = ReadMaskBytes(files.mask, s.width, s.height);
            // Any nonzero mask byte becomes 1.
            for (std::uint8_t& byte : set.mask) byte = byte != 0;
        }
        if (!files.truth.empty()) set.truth = ReadNormalFileRows(files.truth, s.width, s.height);
    } else {
        // The frame is the photographs' own size, which PlaceSet holds every picture to.
        const import::PlacedSet placed = import::PlaceSet(
            source.request, kFloatSetMaxLights, sizeof(float),
            [&](std::size_t k, import::Frame&& frame) {
                // Picture k fills its own places whatever order the frames arrive in. Negative
                // values are raised to 0 before they are stored.
                Scatter(s, k, frame.rgb.data(),
                        [](double v) { return static_cast<float>(std::max(0.0, v)); });
            });
        s.lights = placed.lights;
        set.mask = placed.mask;
        if (!placed.truth.empty()) {
            // The placed truth is a flat list of three components a pixel; it is regrouped into
            // one vector for each pixel.
            set.truth.resize(placed.truth.size() / 3);
            for (std::size_t p = 0; p < set.truth.size(); ++p)
                for (int c = 0; c < 3; ++c) set.truth[p][c] = placed.truth[p * 3 + c];
        }
    }
    // Needs the samples and the mask complete. One factor for all pictures and channels keeps the
    // ratios between measurements, on which the lights' geometry depends, and storing it lets a
    // scaled value be traced back to the one read.
    set.factor = WhiteFactor(set);
    Scale(s, set.factor, threads);
    return set;
}

}  // namespace tevra::batch
