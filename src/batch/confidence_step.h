// The confidence of the batch tool: the light-set check before anything is computed, the
// expected-error summary after the completion reports, and the confidence files
// (--confidence into the output folder, and with --export into the export folder too).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "confidence/confidence_files.h"
#include "confidence/evidence.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

class BatchWindow;

struct ConfidenceChoice {
    bool wanted = false;  // --confidence
};

// Prints the check of the loaded lights (nothing when quiet).
void PrintLightSetCheck(const CTevraView& view, std::ostream& out, bool quiet);

// The expected errors of the normal maps this run made.
struct ConfidenceMaps {
    std::vector<double> estimated;  // empty when not made
    std::vector<double> updated;
    std::string encodedFolder;  // the folder the encoded files are for
    std::vector<EncodedConfidenceFile> encoded;
};

// What a run wants of the maps.
struct ConfidenceRequest {
    bool wanted = false;      // --confidence or an export
    std::string maskPath;     // the object pixels of the summary; empty: the lit ones
    bool quiet = false;       // no summary
    std::string filesFolder;  // when not empty, the maps' files for it are encoded too
    double errorScaleDegrees = 0.0;
    int threads = 0;  // as the view's thread count
    // The measurements judged when they are not the view's pictures (a wide set's), and the
    // object pixels of the summary when no mask file is named; they must live until Finish.
    std::optional<Measurements> measurements;
    std::vector<std::uint8_t> inside;
};

// The maps of a run, worked out on a thread of their own while the Save series writes: both
// only read the results, and the series spends much of its time waiting for the disc. The thread
// is made before the results: made later, it would wait, as anything that maps memory does,
// while the system takes Iterate's candidate table back. The view's normals, measurements and
// lights must not change from Start until Finish.
class ConfidenceJob {
  public:
    ConfidenceJob(const CTevraView& view, ConfidenceRequest request);
    ~ConfidenceJob();  // ends the thread, after its work when it was started
    ConfidenceJob(const ConfidenceJob&) = delete;
    ConfidenceJob& operator=(const ConfidenceJob&) = delete;

    // Starts the work once the results it judges are made.
    void Start();

    // Waits for the maps (starting the work when Start was not called) and prints the share of
    // object pixels (inside the mask when given) whose expected error is below 1°, 2° and 5°.
    // Throws what the work threw: FileError when the mask cannot be read, std::bad_alloc.
    ConfidenceMaps Finish(std::ostream& out);

  private:
    struct Work;
    std::unique_ptr<Work> m_work;
};

// Writes the maps' files into folder, adding their paths to written; at the photograph's
// geometry when the set in setFolder has a placement file, as the export's other files; the
// files encoded for folder are written as they are. False, with the message printed, when a
// file fails.
bool WriteConfidenceStep(const CTevraView& view, const ConfidenceMaps& maps,
                         const std::string& folder, double errorScaleDegrees, BatchWindow& window,
                         std::vector<std::string>& written, const std::string& setFolder = {});

}  // namespace tevra::batch
