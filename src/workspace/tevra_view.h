// The workspace: every dimension, constant, setting, result map, picture and result flag of the
// program, and the commands that work on them. Each subsystem folder implements its own
// commands: they gather the inputs of the folder's kernels, run them and apply the results and
// flags. Where a folder has a command header (estimation/compute_command.h,
// refinement/iterate_command.h, visual/view_commands.h), callers include it, so that the includes
// name the library that holds the command.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "basics/messages.h"
#include "basics/pixel_map.h"
#include "basics/translation.h"
#include "workspace/input_set.h"
#include "workspace/settings.h"
#include "workspace/window_layer.h"

namespace tevra {

// Keys the view reacts to; every other key is Other.
enum class ViewKey { Up, Down, Other };

// Iterate's settings (m_albedoMedianWeight .. m_iterations) are the RefinementSettings base.
class CTevraView : public RefinementSettings {
  public:
    // Builds the workspace for 640 × 480 pictures and ten pair slots. When memory runs out it
    // shows "メモリが足りません" and the workspace stays unusable (IsUsable() is false).
    explicit CTevraView(WindowLayer& window);
    // The same with another picture size, for tests and tools that want small scenes.
    CTevraView(WindowLayer& window, int width, int height);
    ~CTevraView() = default;
    CTevraView(const CTevraView&) = delete;
    CTevraView& operator=(const CTevraView&) = delete;

    bool IsUsable() const { return m_usable; }
    WindowLayer& Window() { return m_window; }

    // Window notifications.
    void CheckModeRadio(int position);
    void UpdateStatusPane();

    // Input set (src/input, input/open_command.h).
    void OnFileOpen();
    // The selection step of Open on a list of full paths, as the open dialog would return them.
    void OpenSelection(const std::vector<std::string>& paths);
    // Readers; both throw FileError and leave the slot partly filled on failure.
    void ReadImageFile(const std::string& path, int slot);
    void ReadLightFile(const std::string& path, int slot);

    // Estimation (src/estimation, estimation/compute_command.h).
    void OnCompute();

    // Refinement (src/refinement, refinement/iterate_command.h).
    void OnComputeIterate();
    double NeighbourMean(int x, int y, const Vec3Map& map, int element);

    // Visualisation (src/visual, visual/view_commands.h).
    void UpdateDisplayBits();
    void UpdateNeedleImage(int mode);
    void UpdateRenderImage();
    void ShowMode(int mode);  // the ten show commands of the View popup
    void OnViewShading() { ShowMode(MODE_SHADING); }
    void OnViewAlbedo() { ShowMode(MODE_ALBEDO); }
    void OnViewZenith() { ShowMode(MODE_ZENITH); }
    void OnViewAzimuth() { ShowMode(MODE_AZIMUTH); }
    void OnViewNeedle() { ShowMode(MODE_NEEDLE); }
    void OnViewAlbedoNew() { ShowMode(MODE_ALBEDO_NEW); }
    void OnViewZenithNew() { ShowMode(MODE_ZENITH_NEW); }
    void OnViewAzimuthNew() { ShowMode(MODE_AZIMUTH_NEW); }
    void OnViewNeedleNew() { ShowMode(MODE_NEEDLE_NEW); }
    void OnViewRender() { ShowMode(MODE_RENDER); }
    void OnViewColor();
    void OnKeyDown(ViewKey key);

    // Output (src/output, output/save_command.h). The writers throw FileError; the target is
    // replaced only when whole.
    void OnSaveResults();
    void WriteDisplayBmp(const std::string& path);
    void WriteNormalFile(const std::string& path, int resultId);

    // Constants, in declaration order of the workspace.
    double m_pi = 0.0;
    double m_epsilon = 0.0;
    double m_huge = 0.0;
    int m_sortLimit = 0;
    int m_viewMenuPos = 0;
    int m_redIndex = 0;
    int m_greenIndex = 0;
    int m_blueIndex = 0;
    int m_xIndex = 0;
    int m_yIndex = 0;
    int m_zIndex = 0;
    int m_width = 0;
    int m_height = 0;
    int m_minPairs = 0;
    int m_maxPairs = 0;
    int MODE_SHADING = 0;
    int MODE_ALBEDO = 0;
    int MODE_ZENITH = 0;
    int MODE_AZIMUTH = 0;
    int MODE_NEEDLE = 0;
    int MODE_NORMAL = 0;
    int MODE_ALBEDO_NEW = 0;
    int MODE_ZENITH_NEW = 0;
    int MODE_AZIMUTH_NEW = 0;
    int MODE_NEEDLE_NEW = 0;
    int MODE_NORMAL_NEW = 0;
    int MODE_RENDER = 0;

    // State.
    int m_radioCount = 0;
    int m_displayMode = 0;
    int m_imageIndex = 0;
    bool m_colorDisplay = true;
    int m_pairCount = 0;
    std::vector<std::uint8_t> m_modeReady;  // m_modeReadyCount flags indexed by mode or result id
    int m_modeReadyCount = 0;
    std::string m_baseName;
    // Worker threads for Compute and Iterate; 0 means one per processor. Results do not depend
    // on it.
    int m_threadCount = 0;

    // Pictures and maps, each one contiguous block.
    // width × height × 4: blue, green, red, 0; rows from the top
    std::vector<std::uint8_t> m_displayBits;
    std::vector<PixelMap8> m_images;  // [slot][x][y][channel]
    PixelMap8 m_needleImage;
    Vec3Map m_normal;
    Vec3Map m_albedo;
    Vec3Map m_normalNew;
    Vec3Map m_albedoNew;
    std::vector<Vec3> m_lights;  // [slot]
    PixelMap8 m_renderImage;

  private:
    void Construct(int width, int height);

    WindowLayer& m_window;
    bool m_usable = false;
};

// The loaded pairs of a workspace as the kernels read them: m_pairCount of its slots.
InputSet InputSetOf(const CTevraView& view);

}  // namespace tevra
