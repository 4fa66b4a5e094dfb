// The window under a real X server (a private Xvfb): the lock panes follow the keyboard, a
// close request during Iterate ends the run and the window, the window fits the screen and
// shows or scrolls to the whole picture, and the box about a missing file of the command line
// is centred on the window where the window manager placed it.
// Without Xvfb every case is skipped.
#include <xcb/xcb.h>

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>
#include <cstdlib>
#include <cstring>

#include "commands/iterate_command.h"
#include "modal_answers.h"
#include "private_x_server.h"
#include "scene/scene_generator.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/lock_keys.h"
#include "ui/lock_panes.h"
#include "ui/main_frame.h"
#include "ui/tevra_app.h"
#include "ui/tevra_view_widget.h"
#include "ui/view_scroller.h"
#include "window_checks.h"

using namespace tevra::ui;

namespace {

bool g_haveX = false;

// A second client of the server, as another program or the window manager would be.
class OtherClient {
  public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_connection); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    xcb_connection_t* Connection() const { return m_connection; }
    xcb_window_t Root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }
    // Waits until the server has handled every request sent so far.
    void Sync() const {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // What a window manager sends when the user clicks the close box or presses Alt+F4.
    void AskToClose(xcb_window_t window) const {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        Sync();
    }

    // Gives the keyboard focus to the root window: no window of the program has it then.
    void TakeFocus() const {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, Root(), XCB_CURRENT_TIME);
        Sync();
    }

  private:
    xcb_connection_t* m_connection;
};

// The least of a window manager: it places the first window that is mapped at a place of its
// own choosing, and every later one where it asks to be. Runs from the Qt event loop.
class PlacingWindowManager : public QObject {
  public:
    PlacingWindowManager(int x, int y) : m_x(x), m_y(y) {
        const std::uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_client.Connection(),
            xcb_change_window_attributes_checked(m_client.Connection(), m_client.Root(),
                                                 XCB_CW_EVENT_MASK, &mask));
        m_running = !error;
        std::free(error);
        connect(&m_timer, &QTimer::timeout, this, [this] { Handle(); });
        m_timer.start(2);
    }
    bool IsRunning() const { return m_running; }

  private:
    void Handle() {
        xcb_connection_t* c = m_client.Connection();
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_MAP_REQUEST) {
                const auto* request = reinterpret_cast<xcb_map_request_event_t*>(event);
                if (!m_placedOne) {
                    m_placedOne = true;
                    const std::uint32_t place[2] = {static_cast<std::uint32_t>(m_x),
                                                    static_cast<std::uint32_t>(m_y)};
                    xcb_configure_window(c, request->window,
                                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
                }
                xcb_map_window(c, request->window);
            } else if (type == XCB_CONFIGURE_REQUEST) {
                const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event);
                std::uint32_t values[7];
                int n = 0;
                const std::uint16_t mask =
                    request->value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                           XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
                if (mask & XCB_CONFIG_WINDOW_X)
                    values[n++] = static_cast<std::uint32_t>(request->x);
                if (mask & XCB_CONFIG_WINDOW_Y)
                    values[n++] = static_cast<std::uint32_t>(request->y);
                if (mask & XCB_CONFIG_WINDOW_WIDTH) values[n++] = request->width;
                if (mask & XCB_CONFIG_WINDOW_HEIGHT) values[n++] = request->height;
                xcb_configure_window(c, request->window, mask, values);
            }
            std::free(event);
        }
        xcb_flush(c);
    }

    OtherClient m_client;
    int m_x;
    int m_y;
    bool m_running = false;
    bool m_placedOne = false;
    QTimer m_timer;
};

bool Xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Shows the frame and gives it the keyboard focus.
bool ShowActive(CMainFrame& frame) {
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) return false;
    frame.activateWindow();
    return QTest::qWaitForWindowActive(&frame);
}

// The iteration number of a progress line "ループN ...", or -1.
int IterationOf(const QString& line) {
    if (!line.startsWith(QStringLiteral("ループ"))) return -1;
    return line.mid(3).section(QLatin1Char(' '), 0, 0).toInt();
}

}  // namespace

class X11Test : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        if (!g_haveX) QSKIP("no private X server (Xvfb) could be started");
    }

    void capsLockPaneFollowsTheKeyboard() {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        CMainFrame frame;
        QVERIFY(ShowActive(frame));
        QLabel* cap = frame.Locks()->Pane(0);
        if (ReadLockKeys().caps)
            QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
        QTRY_COMPARE(cap->text(), QString());
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
        QTRY_COMPARE(cap->text(), QStringLiteral("CAP"));
        QCOMPARE(frame.Locks()->Pane(1)->text(),
                 ReadLockKeys().num ? QStringLiteral("NUM") : QString());
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
        QTRY_COMPARE(cap->text(), QString());
    }

    void lockChangedWhileAnotherWindowHasTheFocusShows() {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        CMainFrame frame;
        QVERIFY(ShowActive(frame));
        QLabel* num = frame.Locks()->Pane(1);
        const bool before = ReadLockKeys().num;
        const QString shownBefore = before ? QStringLiteral("NUM") : QString();
        const QString shownAfter = before ? QString() : QStringLiteral("NUM");
        QCOMPARE(num->text(), shownBefore);
        // Another window has the focus while Num Lock changes: the program sees no key.
        OtherClient other;
        other.TakeFocus();
        QTRY_VERIFY(!frame.isActiveWindow());
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
        QTRY_COMPARE(ReadLockKeys().num, !before);
        QTRY_COMPARE(num->text(), shownAfter);
        // The window manager gives the focus back, as after a click on the window.
        QVERIFY(Xdotool({QStringLiteral("windowfocus"), QString::number(frame.winId())}));
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(num->text(), shownAfter);
        // Leave the keyboard as it was.
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
        QTRY_COMPARE(num->text(), shownBefore);
    }

    void closeRequestDuringIterateEndsTheRunAndClosesTheWindow() {
        // A scene whose refinement takes many iterations.
        const SceneFiles files({.noiseSigma = 2});
        CMainFrame frame;
        QVERIFY(ShowActive(frame));
        frame.OpenFiles(files.selection);
        QCOMPARE(frame.Workspace().m_pairCount, 4);
        ModalAnswers compute;
        compute.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        QCOMPARE(compute.messages.size(), 1);

        // The window manager's close request as soon as the first progress is on the screen.
        OtherClient other;
        int askedAt = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const int now = IterationOf(frame.View()->ProgressLine());
            if (askedAt < 0 && now >= 0) {
                askedAt = now;
                other.AskToClose(static_cast<xcb_window_t>(frame.winId()));
            }
        });
        watch.start(1);
        ModalAnswers iterate;
        iterate.Run([&] { frame.Action(ID_COMPUTE_ITERATE)->trigger(); });
        watch.stop();

        QVERIFY(askedAt >= 0);
        QVERIFY2(iterate.messages.isEmpty(), qPrintable(iterate.messages.join(QLatin1Char('\n'))));
        QVERIFY(!frame.isVisible());
        QVERIFY(!frame.IsBusy());
        // The run ended at the first progress step after the request.
        const int last = IterationOf(frame.View()->ProgressLine());
        QVERIFY2(last - askedAt <= 1,
                 qPrintable(QStringLiteral("asked at %1, ended at %2").arg(askedAt).arg(last)));
    }

    // Through the window system: the stop button and Esc reach a running Iterate, although every
    // other input is dropped, and the run keeps its results.
    void stopButtonAndEscapeOnTheScreenEndTheRun_data() {
        QTest::addColumn<bool>("click");
        QTest::newRow("button") << true;
        QTest::newRow("Esc") << false;
    }

    void stopButtonAndEscapeOnTheScreenEndTheRun() {
        QFETCH(bool, click);
        const SceneFiles files({.noiseSigma = 2});
        CMainFrame frame;
        QVERIFY(ShowActive(frame));
        frame.OpenFiles(files.selection);
        ModalAnswers compute;
        compute.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        QCOMPARE(compute.messages.size(), 1);

        int askedAt = -1;
        int barValue = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const int now = IterationOf(frame.View()->ProgressLine());
            if (askedAt >= 0 || now < 1 || !frame.StopButton()->isVisible()) return;
            askedAt = now;
            // The bar beside the button counts the iterations of the limit.
            if (frame.ProgressBar()->isVisible() &&
                frame.ProgressBar()->maximum() == frame.Workspace().m_iterations)
                barValue = frame.ProgressBar()->value();
            if (click) {
                const QPoint centre =
                    frame.StopButton()->mapToGlobal(frame.StopButton()->rect().center());
                Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                         QString::number(centre.y()), QStringLiteral("click"),
                         QStringLiteral("1")});
            } else {
                Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            }
        });
        watch.start(1);
        ModalAnswers iterate;
        iterate.Run([&] { frame.Action(ID_COMPUTE_ITERATE)->trigger(); });
        watch.stop();

        QVERIFY(askedAt >= 1);
        QCOMPARE(barValue, askedAt);
        QVERIFY(!frame.ProgressBar()->isVisible());
        QVERIFY(frame.isVisible());
        QCOMPARE(iterate.messages.size(), 1);
        const int last = IterationOf(frame.View()->ProgressLine());
        QVERIFY2(iterate.messages.front().contains(
                     QString::fromStdString(tevra::FormatStoppedLine(last)).trimmed()),
                 qPrintable(iterate.messages.front()));
        // The events take a few progress steps to arrive; far fewer than the whole run.
        QVERIFY2(last - askedAt <= 5,
                 qPrintable(QStringLiteral("asked at %1, ended at %2").arg(askedAt).arg(last)));
        QVERIFY(frame.Workspace()
                    .m_modeReady[static_cast<std::size_t>(frame.Workspace().MODE_NORMAL_NEW)]);
    }

    // The zoom keys, typed on the X server's keyboard, work while no widget has the focus (the
    // view has never been clicked), and the zoom pane shows each new scale at once.
    void zoomKeysWorkWithoutTheFocus() {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        CMainFrame frame(320, 240);
        QVERIFY(ShowActive(frame));
        frame.View()->clearFocus();
        QTRY_VERIFY(QApplication::focusWidget() == nullptr);
        struct Step {
            const char* keys;
            double scale;
            const char* pane;
        };
        const Step steps[] = {{"ctrl+plus", 1.5, "150%"},
                              {"ctrl+equal", 2.0, "200%"},
                              {"ctrl+minus", 1.5, "150%"},
                              {"ctrl+0", 1.0, "100%"}};
        for (const Step& step : steps) {
            QVERIFY(Xdotool({QStringLiteral("key"), QString::fromUtf8(step.keys)}));
            QTRY_COMPARE(frame.Scroller()->Scale(), step.scale);
            QCOMPARE(frame.PixelPane()->text(), QString::fromUtf8(step.pane));
        }
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")}));
        QTRY_VERIFY(frame.Scroller()->Fits());
        QVERIFY(frame.PixelPane()->text().startsWith(
            QString::number(std::lround(frame.Scroller()->Scale() * 100))));
        QVERIFY(QApplication::focusWidget() == nullptr);
    }

    void missingFileBoxIsCentredOnTheWindowWhereTheWindowManagerPlacedIt() {
        PlacingWindowManager manager(300, 200);
        if (!manager.IsRunning()) QSKIP("another window manager runs on this display");
        SceneFiles files(640, 480, 3);
        QVERIFY(QFile::remove(QString::fromStdString(files.selection.front())));
        CMainFrame frame;
        QRect box;
        ModalAnswers answers;
        answers.Then([&](QWidget* modal) {
            box = modal->frameGeometry();
            ModalAnswers::Close(modal);
        });
        // As the program starts with files on its command line.
        answers.Run([&] {
            frame.OpenFilesWhenShown(files.selection);
            frame.show();
            QTRY_COMPARE(answers.answered, 1);
        });
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY(answers.messages.front().contains(
            QFileInfo(QString::fromStdString(files.selection.front())).fileName()));
        QCOMPARE(frame.pos(), QPoint(300, 200));
        // Where every later box goes (Qt leaves room for a title bar it cannot see here).
        QRect later;
        ModalAnswers again;
        again.Then([&](QWidget* modal) {
            later = modal->frameGeometry();
            ModalAnswers::Close(modal);
        });
        again.Run([&] {
            frame.WindowLayer().ShowMessage("計算が終了しました", tevra::MessageKind::Report);
        });
        QVERIFY(frame.frameGeometry().contains(later.center()));
        const QPoint off = box.center() - later.center();
        QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
                 qPrintable(QStringLiteral("the box is %1, %2 off the place of the others")
                                .arg(off.x())
                                .arg(off.y())));
    }

    // Runs on a large screen, and on a 1400 × 1000 screen at scale factor 2 where the window
    // does not fit.
    void windowFitsTheScreenAndShowsOrScrollsToTheWholePicture() {
        UseJapaneseFonts();
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QRect available = frame.screen()->availableGeometry();
        QVERIFY2(available.contains(frame.frameGeometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(frame.frameGeometry().x())
                                .arg(frame.frameGeometry().y())
                                .arg(frame.frameGeometry().width())
                                .arg(frame.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        QVERIFY(frame.statusBar()->isVisible());
        QWidget* viewport = frame.Scroller()->viewport();
        const bool fits = viewport->width() >= 640 && viewport->height() >= 480;
        qInfo("screen %dx%d, view %dx%d", available.width(), available.height(), viewport->width(),
              viewport->height());
        if (fits)
            CheckWholePictureInView(frame);
        else
            CheckWholePictureByScrolling(frame);
    }
};

int main(int argc, char** argv) {
    PrivateXServer server;
    const char* screen = std::getenv("TEVRA_TEST_SCREEN");
    g_haveX = server.Start(screen ? screen : "1280x1024x24");
    if (g_haveX) {
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        std::fprintf(stderr, "%s\n", server.Failure().c_str());
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    X11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "x11_test.moc"
