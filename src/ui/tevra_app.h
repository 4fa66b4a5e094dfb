// The application: Qt's start-up, the fonts, the one frame, the command line.
#pragma once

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

    // Creates the Qt application from the command line, runs the program and returns its exit
    // code. `tevra FILE...` loads the files as if they had been chosen together in the open
    // dialog; without arguments the window starts empty.
    int Run(int& argc, char** argv);

  private:
    bool InitInstance(const std::vector<std::string>& arguments);

    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<CMainFrame> m_frame;
};

// Japanese text needs a CJK face; Latin text keeps the desktop's font. Prefers the Japanese
// forms of the Han characters when the fonts offer them.
void UseJapaneseFonts();
