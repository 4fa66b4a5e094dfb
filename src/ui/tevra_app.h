// The application: Qt's start-up, the fonts, the one frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class QApplication;
class QTranslator;

class CTevraApp {
  public:
    CTevraApp();
    ~CTevraApp();

    // Creates the Qt application from the command line; Qt takes its own options (-platform,
    // -style ...) out of argc and argv.
    void Start(int& argc, char** argv);

    // Opens the frame with the files loaded as if they had been chosen together in the open
    // dialog (none: the window starts empty), hands the shown frame to shown when given, and
    // runs the program until the window closes. Returns its exit code: 1 when the workspace
    // could not get its memory.
    int Run(const std::vector<std::string>& files,
            const std::function<void(CMainFrame&)>& shown = {});

  private:
    bool InitInstance(const std::vector<std::string>& files,
                      const std::function<void(CMainFrame&)>& shown);

    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<CMainFrame> m_frame;
};

// Japanese text needs a CJK face; Latin text keeps the desktop's font. Prefers the Japanese
// forms of the Han characters when the fonts offer them.
void UseJapaneseFonts();
