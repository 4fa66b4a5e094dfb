// Command ids of the menu, the toolbar and the status bar, and the string-table texts that go
// with them: the status-bar prompt before "\n" and the tooltip after it.
#pragma once

#include <QString>

namespace tevra::ui {

enum CommandId : int {
    ID_COMPUTE = 32815,
    ID_VIEW_SHADING = 32822,
    ID_VIEW_ALBEDO = 32823,
    ID_VIEW_ZENITH = 32824,
    ID_VIEW_AZIMUTH = 32825,
    ID_VIEW_NEEDLE = 32826,
    ID_VIEW_COLOR = 32827,
    ID_SETTINGS = 32829,
    ID_COMPUTE_ITERATE = 32830,
    ID_VIEW_ALBEDO_NEW = 32831,
    ID_VIEW_ZENITH_NEW = 32832,
    ID_VIEW_AZIMUTH_NEW = 32833,
    ID_VIEW_NEEDLE_NEW = 32834,
    ID_RENDER = 32835,
    ID_VIEW_RENDER = 32836,
    ID_VIEW_CONFIDENCE = 32840,
    ID_VIEW_CONFIDENCE_NEW = 32841,
    ID_COMPUTE_ROBUST = 32850,         // the robust estimate and its refinement
    ID_COMPUTE_LEAST_SQUARES = 32851,  // every light of a full-precision set, unweighted
    ID_FILE_OPEN_FOLDER = 32860,       // a folder that holds one input set
    ID_VIEW_ZOOM_IN = 32861,
    ID_VIEW_ZOOM_OUT = 32862,
    ID_VIEW_ZOOM_ACTUAL = 32863,
    ID_VIEW_ZOOM_FIT = 32864,
    ID_VIEW_PANEL = 32865,  // the side panel
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE_AS = 57604,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    ID_INDICATOR_IMAGE = 59142,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

inline constexpr const char* kAppTitle = "Tevra";
// The frame's title for the one, never named document.
inline constexpr const char* kWindowTitle = QT_TRANSLATE_NOOP("Tevra", "無題 - Tevra");
inline constexpr const char* kAuthors = QT_TRANSLATE_NOOP("Tevra", "Tevra 開発チーム");
inline constexpr const char* kImagePaneWidthText = "9999/9999";

// The string-table entry of a command ("prompt\ntooltip"), or an empty text.
QString CommandString(int id);
// The part before "\n" (the status-bar prompt) and the part after it (the tooltip).
QString CommandPrompt(int id);
QString CommandTooltip(int id);
// The authors' web address (a build setting), and the idle text of the message pane.
QString WebAddress();
QString IdleMessage();

}  // namespace tevra::ui
