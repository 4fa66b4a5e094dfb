#include "ui/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <new>

#include "basics/translation.h"
#include "batch/open_at_size.h"
#include "batch/wide_method.h"
#include "commands/compute_command.h"
#include "commands/confidence_view.h"
#include "commands/iterate_command.h"
#include "commands/open_command.h"
#include "commands/robust_commands.h"
#include "commands/save_command.h"
#include "commands/view_commands.h"
#include "commands/workspace_evidence.h"
#include "confidence/confidence_model.h"
#include "confidence/light_check.h"
#include "ui/about_dlg.h"
#include "ui/command_ids.h"
#include "ui/dlg_option.h"
#include "ui/lock_panes.h"
#include "ui/pixel_text.h"
#include "ui/side_panel.h"
#include "ui/tevra_view_widget.h"
#include "ui/tool_icons.h"
#include "ui/view_scroller.h"
#include "workspace/settings.h"

using namespace tevra::ui;

CMainFrame* g_mainFrame = nullptr;

namespace {

// The show commands of the View popup, in the order of their radio positions (the mode ids).
struct ShowCommand {
    int id;
    const char* text;
};
constexpr ShowCommand kShowCommands[] = {
    {ID_VIEW_SHADING, QT_TRANSLATE_NOOP("CMainFrame", "シェーディング画像(&1)")},
    {ID_VIEW_ALBEDO, QT_TRANSLATE_NOOP("CMainFrame", "推定されたアルベド(&2)")},
    {ID_VIEW_ZENITH, QT_TRANSLATE_NOOP("CMainFrame", "推定された天頂角θ(&3)")},
    {ID_VIEW_AZIMUTH, QT_TRANSLATE_NOOP("CMainFrame", "推定された方位角φ(&4)")},
    {ID_VIEW_NEEDLE, QT_TRANSLATE_NOOP("CMainFrame", "推定されたニードルマップ(&5)")},
    {ID_VIEW_ALBEDO_NEW, QT_TRANSLATE_NOOP("CMainFrame", "更新されたアルベド(&6)")},
    {ID_VIEW_ZENITH_NEW, QT_TRANSLATE_NOOP("CMainFrame", "更新された天頂角θ(&7)")},
    {ID_VIEW_AZIMUTH_NEW, QT_TRANSLATE_NOOP("CMainFrame", "更新された方位角φ(&8)")},
    {ID_VIEW_NEEDLE_NEW, QT_TRANSLATE_NOOP("CMainFrame", "更新されたニードルマップ(&9)")},
    {ID_VIEW_RENDER, QT_TRANSLATE_NOOP("CMainFrame", "レンダリング画像(&0)")},
};

}  // namespace

CMainFrame::CMainFrame() : CMainFrame(640, 480) {}

CMainFrame::CMainFrame(int width, int height) : m_windowLayer(*this) {
    g_mainFrame = this;
    setWindowTitle(QCoreApplication::translate("Tevra", kWindowTitle));
    setWindowIcon(AppIcon());
    OnCreate(width, height);
    setAcceptDrops(true);

    m_workspace = std::make_unique<tevra::CTevraView>(m_windowLayer, width, height);
    m_view->SetWorkspace(m_workspace.get());
    m_view->SetKeyHandler(
        [this](tevra::ViewKey key) { RunCommand([this, key] { m_workspace->OnKeyDown(key); }); });
    m_scroller->SetScaleHandler([this] {
        // The pixel under a resting pointer changes with the scale.
        if (m_view->underMouse())
            m_pointerPixel = m_view->PixelAt(m_view->mapFromGlobal(QCursor::pos()));
        UpdatePixelPane();
    });
    m_view->SetPointerHandler([this](QPoint pixel) {
        m_pointerPixel = pixel;
        UpdatePixelPane();
    });
    OnUpdateViewColor();
    UpdatePixelPane();
    ShowSetInPanel({});
    UpdateCommandStates();

    m_view->setFocus();
    m_view->OnInitialUpdate();
    // Once the panes hold their texts, which sets their height.
    resize(sizeHint());
    FitToPicture();
}

CMainFrame::~CMainFrame() {
    // The view paints from the workspace until it goes.
    m_view->SetWorkspace(nullptr);
    if (g_mainFrame == this) g_mainFrame = nullptr;
}

void CMainFrame::OnCreate(int width, int height) {
    m_view = new CTevraViewWidget;
    m_scroller = new ViewScroller(m_view, QSize(width, height), this);
    setCentralWidget(m_scroller);
    m_panel = new SidePanel(this);
    addDockWidget(Qt::RightDockWidgetArea, m_panel);
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
}

void CMainFrame::FitToPicture() {
    // Fonts and the style's measures are settled once polished; the layout then gives the view
    // its place without the window being shown.
    ensurePolished();
    layout()->activate();
    const QScreen* where = screen();
    const QSize room = where ? where->availableGeometry().size() - (frameGeometry().size() - size())
                             : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroller);
    // The whole picture comes first: where the screen has no room for the panel beside it, the
    // panel starts hidden (the View menu shows it).
    const QSize wanted = size() + (m_view->minimumSize() - m_scroller->geometry().size());
    if (!m_panel->isHidden() && wanted.width() > room.width()) {
        m_panel->hide();
        layout()->activate();
    }
    resize(FittedWindowSize(size(), m_scroller->geometry().size(), m_view->minimumSize(), room,
                            scrollBar));
    m_fittedSize = size();
}

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const char* text,
                                std::function<void()> handler) {
    auto* action = new QAction(tr(text), this);
    action->setData(id);
    action->setStatusTip(CommandPrompt(id));
    action->setToolTip(CommandTooltip(id));
    if (handler) connect(action, &QAction::triggered, this, [handler] { handler(); });
    menu->addAction(action);
    m_actions[id] = action;
    return action;
}

QAction* CMainFrame::Action(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(tr("ファイル(&F)"));
    AddCommand(file, ID_FILE_OPEN, QT_TRANSLATE_NOOP("CMainFrame", "開く...\tCtrl+O(&O)"), [this] {
        RunCommand([this] { OnFileOpen(); });
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddCommand(file, ID_FILE_OPEN_FOLDER,
               QT_TRANSLATE_NOOP("CMainFrame", "フォルダーを開く...(&D)\tCtrl+Shift+O"),
               [this] { RunCommand([this] { OnFileOpenFolder(); }); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    AddCommand(file, ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("CMainFrame", "保存...\tCtrl+S(&S)"),
               [this] { RunCommand([this] { m_workspace->OnSaveResults(); }); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    AddCommand(file, ID_APP_EXIT, QT_TRANSLATE_NOOP("CMainFrame", "終了(&X)"), [this] { close(); });

    QMenu* view = bar->addMenu(tr("表示(&V)"));
    m_modeGroup = new QActionGroup(this);
    m_modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    int position = 0;
    for (const ShowCommand& show : kShowCommands) {
        QAction* action = AddCommand(view, show.id, show.text, [this, position] {
            if (!RunCommand([this, position] { m_workspace->ShowMode(position); }))
                CheckMenuRadio(0, m_modeGroup->actions().size() - 1, m_radioPosition);
        });
        action->setCheckable(true);
        m_modeGroup->addAction(action);
        ++position;
    }
    view->addSeparator();
    QAction* color = AddCommand(view, ID_VIEW_COLOR, QT_TRANSLATE_NOOP("CMainFrame", "カラー(&C)"),
                                [this] { RunCommand([this] { m_workspace->OnViewColor(); }); });
    color->setCheckable(true);
    color->setChecked(true);
    view->addSeparator();
    QAction* toolbar = AddCommand(view, ID_VIEW_TOOLBAR,
                                  QT_TRANSLATE_NOOP("CMainFrame", "ツール バー(&T)"), nullptr);
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    connect(toolbar, &QAction::toggled, this, [this](bool on) { m_wndToolBar->setVisible(on); });
    QAction* status = AddCommand(view, ID_VIEW_STATUS_BAR,
                                 QT_TRANSLATE_NOOP("CMainFrame", "ステータス バー(&S)"), nullptr);
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, this, [this](bool on) { m_wndStatusBar->setVisible(on); });
    QAction* panel =
        AddCommand(view, ID_VIEW_PANEL, QT_TRANSLATE_NOOP("CMainFrame", "情報パネル(&P)"), nullptr);
    panel->setCheckable(true);
    panel->setChecked(true);
    connect(panel, &QAction::toggled, this, [this](bool on) { m_panel->setVisible(on); });
    // Closing the dock by its own button clears the check. (The action, not the table of
    // actions: the frame's members are gone when its window closes at destruction.)
    connect(m_panel, &QDockWidget::visibilityChanged, panel,
            [panel, dock = m_panel](bool) { panel->setChecked(!dock->isHidden()); });
    // Beyond the specified items: the expected error of either normal map.
    view->addSeparator();
    AddCommand(view, ID_VIEW_CONFIDENCE,
               QT_TRANSLATE_NOOP("CMainFrame", "推定された法線の信頼度(&E)"), [this] {
                   RunCommand([this] {
                       ShowConfidenceView(*m_workspace, tevra::NormalSet::Estimated);
                       m_panel->Show(SidePanel::Part::Legend, m_lastPaneText);
                   });
               });
    AddCommand(view, ID_VIEW_CONFIDENCE_NEW,
               QT_TRANSLATE_NOOP("CMainFrame", "更新された法線の信頼度(&U)"), [this] {
                   RunCommand([this] {
                       ShowConfidenceView(*m_workspace, tevra::NormalSet::Updated);
                       m_panel->Show(SidePanel::Part::Legend, m_lastPaneText);
                   });
               });
    // The zoom: window-wide shortcuts, so the keys work whichever widget has the focus.
    view->addSeparator();
    AddCommand(view, ID_VIEW_ZOOM_IN, QT_TRANSLATE_NOOP("CMainFrame", "拡大(&I)\tCtrl++"),
               [this] { m_scroller->ZoomIn(); })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus),
                        QKeySequence(Qt::CTRL | Qt::Key_Equal),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)});
    AddCommand(view, ID_VIEW_ZOOM_OUT, QT_TRANSLATE_NOOP("CMainFrame", "縮小(&O)\tCtrl+-"), [this] {
        m_scroller->ZoomOut();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    AddCommand(view, ID_VIEW_ZOOM_ACTUAL, QT_TRANSLATE_NOOP("CMainFrame", "実寸(&A)\tCtrl+0"),
               [this] { m_scroller->ZoomTo(1); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    AddCommand(view, ID_VIEW_ZOOM_FIT,
               QT_TRANSLATE_NOOP("CMainFrame", "ウィンドウに合わせる(&F)\tCtrl+F"),
               [this] { m_scroller->ZoomToFit(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The checks follow the state each time the popup opens.
    connect(view, &QMenu::aboutToShow, this, [this] {
        OnUpdateViewColor();
        Action(ID_VIEW_TOOLBAR)->setChecked(!m_wndToolBar->isHidden());
        Action(ID_VIEW_STATUS_BAR)->setChecked(!m_wndStatusBar->isHidden());
        Action(ID_VIEW_PANEL)->setChecked(!m_panel->isHidden());
    });

    QMenu* compute = bar->addMenu(tr("計算(&C)"));
    AddCommand(compute, ID_COMPUTE, QT_TRANSLATE_NOOP("CMainFrame", "計算(&1)"), [this] {
        RunMethod([this] { m_workspace->OnCompute(); }, tr("中央値の三つ組（計算）"), QString());
    });
    AddCommand(compute, ID_COMPUTE_ITERATE, QT_TRANSLATE_NOOP("CMainFrame", "反復計算(&2)"),
               [this] {
                   RunMethod([this] { m_workspace->OnComputeIterate(); }, m_estimateMethod,
                             tr("反復計算"));
               });
    AddCommand(compute, ID_COMPUTE_ROBUST, QT_TRANSLATE_NOOP("CMainFrame", "ロバスト推定(&3)"),
               [this] {
                   RunMethod(
                       [this] {
                           if (m_wide)
                               RunWide(tevra::batch::Method::Robust);
                           else
                               tevra::robust::ComputeRobust(*m_workspace);
                       },
                       tr("ロバスト推定"), tr("ロバスト推定の近傍による仕上げ"));
               });
    AddCommand(compute, ID_COMPUTE_LEAST_SQUARES, QT_TRANSLATE_NOOP("CMainFrame", "最小二乗(&4)"),
               [this] {
                   RunMethod([this] { RunWide(tevra::batch::Method::LeastSquares); },
                             tr("最小二乗（全部の光源）"), QString());
               });

    QMenu* settings = bar->addMenu(tr("設定(&O)"));
    AddCommand(settings, ID_SETTINGS, QT_TRANSLATE_NOOP("CMainFrame", "設定(&O)..."),
               [this] { RunCommand([this] { OnSettings(); }); });

    QMenu* help = bar->addMenu(tr("ヘルプ(&H)"));
    AddCommand(help, ID_APP_ABOUT, QT_TRANSLATE_NOOP("CMainFrame", "バージョン情報(&A)..."),
               [this] { RunCommand([this] { OnAppAbout(); }); });
}

void CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(tr("ツール バー"), this);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar"));
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    Action(ID_FILE_OPEN)->setIcon(ToolIcon(ToolImage::Open));
    Action(ID_FILE_SAVE_AS)->setIcon(ToolIcon(ToolImage::Save));
    Action(ID_APP_ABOUT)->setIcon(ToolIcon(ToolImage::About));
    m_wndToolBar->addAction(Action(ID_FILE_OPEN));
    m_wndToolBar->addAction(Action(ID_FILE_SAVE_AS));
    m_wndToolBar->addSeparator();
    m_wndToolBar->addAction(Action(ID_APP_ABOUT));
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    // Hiding the toolbar through the frame's own context menu keeps the check true.
    connect(m_wndToolBar, &QToolBar::visibilityChanged, this,
            [this](bool) { Action(ID_VIEW_TOOLBAR)->setChecked(!m_wndToolBar->isHidden()); });
}

void CMainFrame::CreateStatusBar() {
    m_wndStatusBar = statusBar();
    // A normal widget: prompts cover it while shown, and it comes back when they clear.
    m_messagePane = new QLabel(IdleMessage(), m_wndStatusBar);
    m_messagePane->setObjectName(QStringLiteral("messagePane"));
    m_wndStatusBar->addWidget(m_messagePane, 1);
    m_stopButton = new QPushButton(tr("中止"), m_wndStatusBar);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setToolTip(tr("反復計算をこの反復の後で終えます (Esc)"));
    m_stopButton->setFocusPolicy(Qt::NoFocus);
    m_stopButton->hide();
    connect(m_stopButton, &QPushButton::clicked, this, [this] { RequestStop(); });
    m_progressBar = new QProgressBar(m_wndStatusBar);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setMaximumWidth(m_progressBar->fontMetrics().averageCharWidth() * 16);
    m_progressBar->hide();
    m_wndStatusBar->addPermanentWidget(m_progressBar);
    m_wndStatusBar->addPermanentWidget(m_stopButton);
    m_pixelPane = new QLabel(m_wndStatusBar);
    m_pixelPane->setObjectName(QStringLiteral("pixelPane"));
    m_wndStatusBar->addPermanentWidget(m_pixelPane);
    m_imagePane = new QLabel(m_wndStatusBar);
    m_imagePane->setObjectName(QStringLiteral("imagePane"));
    const int margin = m_imagePane->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2;
    m_imagePane->setMinimumWidth(
        m_imagePane->fontMetrics().horizontalAdvance(CommandString(ID_INDICATOR_IMAGE)) + margin);
    m_imagePane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_wndStatusBar->addPermanentWidget(m_imagePane);
    m_lockPanes = new LockPanes(*m_wndStatusBar, *this);
}

void CMainFrame::ShowStopButton(bool shown) {
    if (m_stopButton->isVisible() != shown) m_stopButton->setVisible(shown);
    if (!shown && m_progressBar->isVisible()) m_progressBar->hide();
}

void CMainFrame::ShowProgress(int done, int total) {
    ShowStopButton(true);
    m_progressBar->setRange(0, std::max(total, 1));
    m_progressBar->setValue(std::clamp(done, 0, std::max(total, 1)));
    if (!m_progressBar->isVisible()) m_progressBar->show();
}

void CMainFrame::CheckMenuRadio(int first, int last, int position) {
    QAction* popup = menuBar()->actions().value(kViewMenuPosition);
    if (!popup || !popup->menu()) return;
    const QList<QAction*> items = popup->menu()->actions();
    if (position < first || position > last || position < 0 || position >= items.size()) return;
    for (int i = std::max(first, 0); i <= last && i < items.size(); ++i)
        items[i]->setChecked(i == position);
    m_radioPosition = position;
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    if (pane == 0) {
        // The pane keeps a short text: a long one ends in "…" there and shows whole in the
        // panel.
        m_lastPaneText = text;
        const QString line = text.section(QLatin1Char('\n'), 0, 0);
        const int room = std::max(m_messagePane->width(), fontMetrics().averageCharWidth() * 40);
        const QString shown = m_messagePane->fontMetrics().elidedText(line, Qt::ElideRight, room);
        if (shown != text) m_panel->Show(SidePanel::Part::Report, text);
        m_wndStatusBar->showMessage(shown);
    } else if (pane == 1) {
        m_imagePane->setText(text);
        m_imagePane->repaint();
    }
}

void CMainFrame::UpdatePixelPane() {
    if (!m_workspace) return;
    m_pixelPane->setText(PixelText(*m_workspace, m_pointerPixel, m_scroller->Scale()));
    const QString pixel =
        PanelPixelText(*m_workspace, m_pointerPixel,
                       m_pointerPixel.x() < 0 ? -1.0 : ExpectedErrorAt(m_pointerPixel));
    if (!pixel.isEmpty()) m_panel->Show(SidePanel::Part::Pixel, pixel);
}

double CMainFrame::ExpectedErrorAt(QPoint pixel) {
    tevra::CTevraView& w = *m_workspace;
    const bool updated = PanelShowsUpdated(w);
    const int ready = updated ? w.MODE_NORMAL_NEW : w.MODE_NORMAL;
    if (!w.m_modeReady[static_cast<std::size_t>(ready)] || m_busy) return -1;
    std::vector<double>& map = m_expectedError[updated];
    if (!m_expectedErrorValid[updated]) {
        tevra::WaitCursor wait(m_windowLayer);
        map = tevra::ExpectedErrorMap(
            w, updated ? tevra::NormalSet::Updated : tevra::NormalSet::Estimated, w.m_threadCount);
        m_expectedErrorValid[updated] = true;
    }
    const std::size_t at = static_cast<std::size_t>(pixel.y()) * w.m_width + pixel.x();
    return at < map.size() ? map[at] : -1;
}

void CMainFrame::KeepReport(const QString& text) {
    ++m_reports;
    m_panel->Show(SidePanel::Part::Report, text);
}

void CMainFrame::RunMethod(const std::function<void()>& command, const QString& estimate,
                           const QString& refinement) {
    const int before = m_reports;
    RunCommand([&] {
        command();
        if (m_reports == before) return;
        m_estimateMethod = estimate;
        m_refineMethod = refinement;
        m_panel->Show(SidePanel::Part::Set,
                      PanelSetText(*m_workspace, m_estimateMethod, m_refineMethod,
                                   m_wide ? m_wide->samples.n : -1));
    });
}

void CMainFrame::ShowSetInPanel(const std::vector<std::string>& lightWarnings) {
    const tevra::CTevraView& w = *m_workspace;
    m_panel->Show(SidePanel::Part::Set, PanelSetText(w, m_estimateMethod, m_refineMethod,
                                                     m_wide ? m_wide->samples.n : -1));
    if (!w.m_modeReady[static_cast<std::size_t>(w.MODE_SHADING)]) return;
    QStringList warnings;
    for (const std::string& warning : lightWarnings)
        warnings.append(QString::fromStdString(warning));
    m_panel->Show(
        SidePanel::Part::Lights,
        PanelLightText(tevra::CheckLightSet(w.m_lights.data(), w.m_pairCount, w.m_epsilon),
                       warnings));
}

void CMainFrame::OnUpdateViewColor() {
    if (m_workspace) Action(ID_VIEW_COLOR)->setChecked(m_workspace->m_colorDisplay);
}

bool CMainFrame::RunCommand(const std::function<void()>& command) {
    if (m_busy || !m_workspace) return false;
    m_busy = true;
    m_stopRequested = false;
    // Nothing may leave an event handler by an exception: a failure the core did not report
    // itself is reported here, and the command ends.
    try {
        command();
    } catch (const std::bad_alloc&) {
        m_windowLayer.ShowMessage(tevra::Tr(tevra::kMessageNoMemory), tevra::MessageKind::Error);
    } catch (const std::exception& error) {
        m_windowLayer.ShowMessage(error.what(), tevra::MessageKind::Error);
    }
    m_busy = false;
    m_stopRequested = false;
    // Any command may have changed the results the expected error is made from.
    m_expectedErrorValid[0] = m_expectedErrorValid[1] = false;
    ShowStopButton(false);
    m_view->EndProgress();
    OnUpdateViewColor();
    UpdatePixelPane();
    if (m_closing) close();
    return true;
}

void CMainFrame::OpenFiles(const std::vector<std::string>& paths) {
    if (!paths.empty()) {
        // The next dialog starts beside the files, or in the folder that was opened.
        const QFileInfo first(FromLocalPath(paths.front()));
        m_windowLayer.SetDialogFolder(first.isDir() ? first.absoluteFilePath()
                                                    : first.absolutePath());
    }
    RunCommand([this, &paths] { OpenArguments(paths); });
}

void CMainFrame::OnFileOpen() {
    const auto paths =
        m_windowLayer.RunOpenDialog(tevra::OpenDialogRequestOf(*m_workspace, /*anySize=*/true));
    // A cancelled dialog is an empty selection, which Open refuses without a word.
    if (paths) OpenArguments(*paths);
}

void CMainFrame::OnFileOpenFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("入力の組を収めたフォルダーを開きます"), m_windowLayer.DialogFolder());
    if (folder.isEmpty()) return;
    m_windowLayer.SetDialogFolder(folder);
    OpenArguments({ToLocalPath(folder)});
}

void CMainFrame::OpenArguments(const std::vector<std::string>& paths) {
    if (OpenWide(paths)) return;
    tevra::batch::OpenAtSizeOutcome outcome =
        tevra::batch::OpenAtSelectionSize(*m_workspace, paths);
    if (outcome.replacement) {
        ReplaceWorkspace(std::move(outcome.replacement));
        // A new workspace holds no results yet.
        m_estimateMethod.clear();
        m_refineMethod.clear();
    }
    // The workspace holds an 8-bit set now.
    if (outcome.loaded) m_wide.reset();
    UpdateCommandStates();
    ShowSetInPanel(outcome.lightWarnings);
}

bool CMainFrame::OpenWide(const std::vector<std::string>& arguments) {
    tevra::batch::WideOpening opening = tevra::batch::OpenWideSet(*m_workspace, arguments);
    if (!opening.wide) return false;
    if (opening.workspace) {
        ReplaceWorkspace(std::move(opening.workspace));
        m_wide = std::move(opening.set);
        m_estimateMethod.clear();
        m_refineMethod.clear();
        UpdateCommandStates();
        ShowSetInPanel({});
        if (!opening.report.empty())
            m_panel->Show(SidePanel::Part::Report,
                          QString::fromStdString(opening.report).trimmed());
    }
    return true;
}

void CMainFrame::RunWide(tevra::batch::Method method) {
    if (!m_wide) return;
    // The robust method reads the measurements through the set's shading exponent, which it
    // applies to them: each run works on a copy, so that every run starts from the set as read.
    tevra::batch::WideSet set = *m_wide;
    tevra::CTevraView& w = *m_workspace;
    tevra::batch::RunWideMethod(w, set, method, /*refine=*/true, w.m_threadCount);
}

void CMainFrame::UpdateCommandStates() {
    const bool wide = m_wide != nullptr;
    const QString why =
        wide ? tr("全精度の組（光源 %1 個）: 計算と反復計算は 8 ビットの 3〜10 組だけを使います。"
                  "ロバスト推定か最小二乗で全部の光源を使ってください")
                   .arg(m_wide->samples.n)
             : QString();
    for (const int id : {ID_COMPUTE, ID_COMPUTE_ITERATE}) {
        Action(id)->setEnabled(!wide);
        Action(id)->setStatusTip(wide ? why : CommandPrompt(id));
    }
    Action(ID_COMPUTE_LEAST_SQUARES)->setEnabled(wide);
    Action(ID_COMPUTE_LEAST_SQUARES)
        ->setStatusTip(wide ? CommandPrompt(ID_COMPUTE_LEAST_SQUARES)
                            : tr("最小二乗は全精度の組（データセットのフォルダーや一覧のファイル）"
                                 "で使えます"));
}

void CMainFrame::ReplaceWorkspace(std::unique_ptr<tevra::CTevraView> workspace) {
    m_view->SetWorkspace(workspace.get());
    m_workspace = std::move(workspace);
    m_scroller->SetPicture(QSize(m_workspace->m_width, m_workspace->m_height));
    OnUpdateViewColor();
}

void CMainFrame::OpenFilesWhenShown(const std::vector<std::string>& paths) {
    m_filesWhenShown = paths;
    if (isVisible() && windowHandle() && windowHandle()->isExposed()) OpenFilesLater();
}

void CMainFrame::OpenFilesLater() {
    // From the event loop: a message box then has the window's place to be centred on, and no
    // modal loop opens inside an event handler.
    QTimer::singleShot(0, this, [this] {
        std::vector<std::string> paths;
        paths.swap(m_filesWhenShown);
        if (!paths.empty()) OpenFiles(paths);
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // On the screen now, where the window manager placed it, with its frame known.
        windowHandle()->removeEventFilter(this);
        const QScreen* where = screen();
        if (where && size() == m_fittedSize &&
            !where->availableGeometry().contains(frameGeometry())) {
            FitToPicture();
            const QRect available = where->availableGeometry();
            const QRect outer = frameGeometry();
            // Its top-left corner stays on the screen even when the window cannot shrink enough.
            move(std::max(available.left(),
                          std::min(outer.x(), available.right() - outer.width() + 1)),
                 std::max(available.top(),
                          std::min(outer.y(), available.bottom() - outer.height() + 1)));
        }
        if (!m_filesWhenShown.empty()) OpenFilesLater();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnSettings() {
    tevra::CTevraView& workspace = *m_workspace;
    DlgOption dialog(m_windowLayer, this);
    dialog.m_width = workspace.m_width;
    dialog.m_height = workspace.m_height;
    dialog.Refinement() = workspace.Refinement();
    if (dialog.exec() != QDialog::Accepted) return;
    tevra::ApplySettings(workspace, dialog.Refinement());
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::showEvent(QShowEvent* event) {
    // The status bar's size grip comes with the first show and may make the bar taller; the
    // window is not on the screen yet, so correcting its size now shows no jump. A size that
    // somebody else chose stays. The window manager's frame is known once the window is on the
    // screen (the first expose, below).
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (size() == m_fittedSize) FitToPicture();
        if (windowHandle()) windowHandle()->installEventFilter(this);
    }
    QMainWindow::showEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        // A long run (Iterate) sees the request at its next progress step and stops there as on
        // the stop button; no file is open for writing then, so nothing is lost. The window
        // closes after it.
        m_closing = true;
        event->ignore();
        return;
    }
    m_closing = false;
    QMainWindow::closeEvent(event);
}
