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
#include "ui/screenshot_tour.h"
#include "ui/tool_icons.h"
#include "ui/ui_language.h"

CTevraApp::CTevraApp() = default;
CTevraApp::~CTevraApp() = default;

void UseJapaneseFonts() {
    const QStringList available = QFontDatabase::families();
    QStringList families;
    QFont font = QApplication::font();
    families.append(font.family());
    for (const char* name :
         {"Noto Sans CJK JP", "IPAexGothic", "IPAGothic", "VL Gothic", "TakaoPGothic"}) {
        if (available.contains(QString::fromUtf8(name))) {
            families.append(QString::fromUtf8(name));
            break;
        }
    }
    font.setFamilies(families);
    QApplication::setFont(font);
}

int CTevraApp::Run(int& argc, char** argv) {
    QApplication::setApplicationName(QString::fromUtf8(tevra::ui::kAppTitle));
    // Qt takes its own options (-platform, -style ...) out of argv here.
    m_application = std::make_unique<QApplication>(argc, argv);
    // Qt adopts the user's locale; numbers in reports and files stay in the "C" form.
    std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!InitInstance(arguments)) return 1;
    const int code = QApplication::exec();
    m_frame.reset();
    return code;
}

bool CTevraApp::InitInstance(const std::vector<std::string>& arguments) {
    QApplication::setWindowIcon(tevra::ui::AppIcon());
    UseJapaneseFonts();
    // Japanese, with Qt's own dialogs in Japanese too, unless the user's locale or TEVRA_LANG
    // asks for English.
    InstallUiLanguage(tevra::UiLanguage());

    // A hidden option for the documentation: "--screenshots DIR" walks through the program and
    // saves pictures of the screen into DIR, then ends it.
    std::vector<std::string> files;
    std::string screenshotFolder;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--screenshots" && i + 1 < arguments.size())
            screenshotFolder = arguments[++i];
        else
            files.push_back(arguments[i]);
    }

    m_frame = std::make_unique<CMainFrame>();
    if (!m_frame->Workspace().IsUsable()) return false;
    if (!files.empty()) m_frame->OpenFilesWhenShown(files);
    m_frame->show();
    if (!screenshotFolder.empty())
        tevra::ui::StartScreenshotTour(*m_frame, QString::fromStdString(screenshotFolder));
    return true;
}
