#include "screenshot_tour/screenshot_tour.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <functional>

#include "ui/command_ids.h"
#include "ui/dlg_option.h"
#include "ui/main_frame.h"
#include "ui/tevra_view_widget.h"

namespace tevra::ui {

namespace {

// What to do with a modal window that a step opens.
using ModalHandler = std::function<void(QWidget*)>;

struct Step {
    QString name;                     // picture taken once the step has settled, if any
    std::function<void()> start;      // may block in a modal loop
    std::deque<ModalHandler> modals;  // one per modal window, in the order they come
    QString progressName;             // picture taken while the command is still running
};

class Tour : public QObject {
  public:
    Tour(CMainFrame& frame, const QString& folder)
        : QObject(&frame), m_frame(frame), m_folder(folder) {
        QDir().mkpath(folder);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_clock.start();
        m_timer.start(150);
        BuildSteps();
    }

  private:
    void Grab(const QString& name) {
        QRect area;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible()) area |= widget->frameGeometry();
        QScreen* screen = QGuiApplication::primaryScreen();
        area = area.adjusted(-8, -8, 8, 8) & screen->geometry();
        const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QString path = QStringLiteral("%1/%2-%3.png")
                                 .arg(m_folder)
                                 .arg(++m_count, 2, 10, QLatin1Char('0'))
                                 .arg(name);
        shot.save(path);
        std::printf("%s\n", path.toLocal8Bit().constData());
        std::fflush(stdout);
    }

    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_running) {
            if (modal && modal != m_lastModal) {
                // Let it paint before its picture is taken.
                if (++m_modalTicks < 3) return;
                m_lastModal = modal;
                m_modalTicks = 0;
                if (!m_current.modals.empty()) {
                    ModalHandler handler = m_current.modals.front();
                    m_current.modals.pop_front();
                    handler(modal);
                } else {
                    Close(modal);
                }
                return;
            }
            if (!modal && m_frame.IsBusy() && !m_current.progressName.isEmpty() &&
                m_clock.elapsed() > 300) {
                Grab(m_current.progressName);
                m_current.progressName.clear();
            }
            return;
        }
        if (modal || m_clock.elapsed() < 400) return;
        if (!m_settledName.isEmpty()) {
            Grab(m_settledName);
            m_settledName.clear();
        }
        if (m_steps.empty()) {
            m_timer.stop();
            QTimer::singleShot(0, &m_frame, [this] { m_frame.close(); });
            return;
        }
        m_current = m_steps.front();
        m_steps.pop_front();
        m_running = true;
        m_lastModal = nullptr;
        m_clock.restart();
        // Started from the event loop, so that this tick returns before a modal loop begins.
        QTimer::singleShot(0, this, [this] {
            m_current.start();
            m_running = false;
            m_settledName = m_current.name;
            m_clock.restart();
        });
    }

    static void Close(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    // A modal window gets its picture, then closes.
    ModalHandler Shoot(const QString& name) {
        return [this, name](QWidget* modal) {
            Grab(name);
            Close(modal);
        };
    }

    void Trigger(int id) { m_frame.Action(id)->trigger(); }

    void Menu(int position, const QString& name) {
        Step step;
        step.start = [this, position] {
            QMenuBar* bar = m_frame.menuBar();
            QAction* popup = bar->actions().value(position);
            bar->setActiveAction(popup);
        };
        step.name = name;
        m_steps.push_back(step);
        Step close;
        close.start = [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        };
        m_steps.push_back(close);
    }

    void Command(int id, const QString& name, std::deque<ModalHandler> modals = {},
                 const QString& progress = {}) {
        m_steps.push_back({name, [this, id] { Trigger(id); }, std::move(modals), progress});
    }

    void BuildSteps() {
        m_steps.push_back({QStringLiteral("start"), [] {}, {}, {}});
        Menu(0, QStringLiteral("file-menu"));
        Menu(1, QStringLiteral("view-menu"));
        Command(ID_COMPUTE, QStringLiteral("compute-albedo"),
                {Shoot(QStringLiteral("compute-report"))});
        // The pointer over the middle of the picture: the panel shows that pixel's results.
        m_steps.push_back({QStringLiteral("pixel-in-panel"),
                           [this] {
                               CTevraViewWidget* view = m_frame.View();
                               const QPoint at = view->visibleRegion().boundingRect().center();
                               QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at),
                                                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                               QApplication::sendEvent(view, &move);
                           },
                           {},
                           {}});
        Command(ID_COMPUTE_ITERATE, QStringLiteral("iterate-albedo"),
                {Shoot(QStringLiteral("iterate-report"))}, QStringLiteral("iterate-progress"));
        const struct {
            int id;
            const char* name;
        } modes[] = {{ID_VIEW_ZENITH, "zenith"},
                     {ID_VIEW_AZIMUTH, "azimuth"},
                     {ID_VIEW_NEEDLE, "needle"},
                     {ID_VIEW_ZENITH_NEW, "zenith-new"},
                     {ID_VIEW_AZIMUTH_NEW, "azimuth-new"},
                     {ID_VIEW_NEEDLE_NEW, "needle-new"},
                     {ID_VIEW_RENDER, "render"}};
        for (const auto& mode : modes) Command(mode.id, QString::fromUtf8(mode.name));
        m_steps.push_back({QStringLiteral("render-next-pair"),
                           [this] {
                               QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                               QApplication::sendEvent(m_frame.View(), &down);
                           },
                           {},
                           {}});
        Command(ID_VIEW_ALBEDO_NEW, {});
        Command(ID_VIEW_COLOR, QStringLiteral("albedo-new-grey"));
        Command(ID_VIEW_COLOR, {});
        Menu(1, QStringLiteral("view-menu-after"));
        // The settings: as opened, then a negative weight and a fraction where an integer goes.
        Command(ID_SETTINGS, {},
                {[this](QWidget* modal) {
                     Grab(QStringLiteral("settings"));
                     auto* dialog = static_cast<DlgOption*>(modal);
                     dialog->Edit(DlgOption::kAlbedoMedianWeight)->setText(QStringLiteral("0.5"));
                     QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
                 },
                 [this](QWidget* modal) {
                     Grab(QStringLiteral("settings-not-integer"));
                     Close(modal);
                 },
                 [this](QWidget* modal) {
                     auto* dialog = static_cast<DlgOption*>(modal);
                     dialog->Edit(DlgOption::kAlbedoMedianWeight)->setText(QStringLiteral("1"));
                     dialog->Edit(DlgOption::kNormalMedianWeight)->setText(QStringLiteral("-1"));
                     QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
                 },
                 Shoot(QStringLiteral("settings-negative"))});
        Command(ID_VIEW_ZOOM_FIT, QStringLiteral("zoom-fit"));
        Command(ID_VIEW_ZOOM_ACTUAL, QStringLiteral("zoom-actual"));
        Command(ID_VIEW_ZOOM_FIT, {});
        Command(ID_APP_ABOUT, {}, {Shoot(QStringLiteral("about"))});
        Command(ID_FILE_OPEN, {}, {Shoot(QStringLiteral("open-dialog"))});
        // The first dialog of the save series gets its picture; the rest are cancelled.
        Command(ID_FILE_SAVE_AS, {}, {Shoot(QStringLiteral("save-dialog"))});
    }

    CMainFrame& m_frame;
    QString m_folder;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::deque<Step> m_steps;
    Step m_current;
    bool m_running = false;
    QPointer<QWidget> m_lastModal;
    int m_modalTicks = 0;
    QString m_settledName;
    int m_count = 0;
};

}  // namespace

void StartScreenshotTour(CMainFrame& frame, const QString& folder) { new Tour(frame, folder); }

}  // namespace tevra::ui
