/*
 * Brings the program up and down in a fixed order. Start must come before Run, because the fonts,
 * the icon and the frame need the QApplication it creates. Run then sets up the frame, stays in
 * the event loop until it ends, and destroys the frame while the application object still exists.
 */
#include "ui/tevra_app.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <cstdio>

#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/tool_icons.h"
#include "ui/ui_language.h"

// Defined here, where QApplication and CMainFrame are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
CTevraApp::CTevraApp() = default;
CTevraApp::~CTevraApp() = default;

void UseJapaneseFonts() {
    const QStringList available = QFontDatabase::families();
    QStringList families;
    QFont font = QApplication::font();
    // The desktop's family stays first, so the Japanese one serves only for characters it lacks.
    families.append(font.family());
    for (const char* name :
         {"Noto Sans CJK JP", "IPAexGothic", "IPAGothic", "VL Gothic", "TakaoPGothic"}) {
        // The first installed name in list order wins; with none installed, the list holds just
        // the desktop's family.
        if (available.contains(QString::fromUtf8(name))) {
            families.append(QString::fromUtf8(name));
            break;
        }
    }
    font.setFamilies(families);
    QApplication::setFont(font);
}

void CTevraApp::Start(int& argc, char** argv) {
    QApplication::setApplicationName(QString::fromUtf8(tevra::ui::kAppTitle));
    m_application = std::make_unique<QApplication>(argc, argv);
    // Qt adopts the user's locale; numbers in reports and files stay in the "C" form.
    std::setlocale(LC_NUMERIC, "C");
}

int CTevraApp::Run(const std::vector<std::string>& files,
                   const std::function<void(CMainFrame&)>& shown) {
    if (!InitInstance(files, shown)) return 1;
    const int code = QApplication::exec();
    m_frame.reset();
    return code;
}

bool CTevraApp::InitInstance(const std::vector<std::string>& files,
                             const std::function<void(CMainFrame&)>& shown) {
    QApplication::setWindowIcon(tevra::ui::AppIcon());
    UseJapaneseFonts();
    // Japanese, with Qt's own dialogs in Japanese too, unless the user's locale or TEVRA_LANG
    // asks for English.
    InstallUiLanguage(tevra::UiLanguage());

    m_frame = std::make_unique<CMainFrame>();
    // Leaves before the window is shown, and Run turns the false into exit code 1 without entering
    // the event loop.
    if (!m_frame->Workspace().IsUsable()) return false;
    // Must precede show(), since the files wait for the window to appear.
    if (!files.empty()) m_frame->OpenFilesWhenShown(files);
    m_frame->show();
    if (shown) shown(*m_frame);
    return true;
}
