// Frames per second of the window's view on a large picture: panning at 100 % (every step
// repaints the whole visible part) and repainting at fit, and the first paint after the picture
// changed (where it is converted for the screen). Runs the real frame; with the offscreen
// platform it measures Qt's raster painting, under Xvfb also the transfer to the X server.
//   tevra-view-bench [--width W] [--height H] [--frames N] [--window WxH]
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

#include "ui/main_frame.h"
#include "ui/tevra_view_widget.h"
#include "ui/view_scroller.h"

namespace {

// A picture with detail everywhere, so that no paint is cheaper than a real one.
void FillPicture(tevra::CTevraView& w) {
    for (int y = 0; y < w.m_height; ++y)
        for (int x = 0; x < w.m_width; ++x) {
            std::uint8_t* p = &w.m_displayBits[4 * (static_cast<std::size_t>(y) * w.m_width + x)];
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(x ^ y);
            p[2] = static_cast<std::uint8_t>(y * 3);
            p[3] = 0;
        }
    w.m_modeReady[static_cast<std::size_t>(w.MODE_SHADING)] = 1;
}

double FramesPerSecond(int frames, const std::function<void(int)>& frame) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i) frame(i);
    return frames * 1e9 / static_cast<double>(std::max<qint64>(timer.nsecsElapsed(), 1));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("picture width"),
                                         QStringLiteral("W"), QStringLiteral("4000"));
    const QCommandLineOption heightOption(QStringLiteral("height"),
                                          QStringLiteral("picture height"), QStringLiteral("H"),
                                          QStringLiteral("3000"));
    const QCommandLineOption framesOption(QStringLiteral("frames"),
                                          QStringLiteral("frames per measurement"),
                                          QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("window size"),
                                          QStringLiteral("WxH"), QStringLiteral("1280x1024"));
    parser.addOptions({widthOption, heightOption, framesOption, windowOption});
    parser.process(application);
    const int width = parser.value(widthOption).toInt();
    const int height = parser.value(heightOption).toInt();
    const int frames = std::max(1, parser.value(framesOption).toInt());
    const QStringList window = parser.value(windowOption).split(QLatin1Char('x'));

    CMainFrame frame(width, height);
    if (!frame.Workspace().IsUsable()) return 1;
    FillPicture(frame.Workspace());
    frame.resize(window.value(0).toInt(), window.value(1).toInt());
    frame.show();
    for (int i = 0; i < 50 && !frame.View()->isVisible(); ++i) QApplication::processEvents();
    QApplication::processEvents();
    CTevraViewWidget* view = frame.View();
    ViewScroller* scroller = frame.Scroller();

    scroller->ZoomTo(1);
    QElapsedTimer first;
    first.start();
    frame.WindowLayer().InvalidateView(false);
    view->repaint();
    const double firstMs = first.nsecsElapsed() / 1e6;

    // Panning: a step to the right and down each frame, back at the ends.
    QScrollBar* across = scroller->horizontalScrollBar();
    QScrollBar* down = scroller->verticalScrollBar();
    const double panned = FramesPerSecond(frames, [&](int i) {
        across->setValue(across->maximum() > 0 ? (i * 37) % across->maximum() : 0);
        down->setValue(down->maximum() > 0 ? (i * 23) % down->maximum() : 0);
        view->repaint();
    });

    scroller->ZoomToFit();
    view->repaint();  // the reduced picture is made once per scale
    const double fitted = FramesPerSecond(frames, [&](int) { view->repaint(); });

    std::printf(
        "%.1f MP (%d × %d), view %d × %d, %s: first paint after a change %.1f ms; panning at "
        "100 %%: %.0f frames/s; at fit (%.0f %%): %.0f frames/s\n",
        width * static_cast<double>(height) / 1e6, width, height, scroller->viewport()->width(),
        scroller->viewport()->height(), qPrintable(QGuiApplication::platformName()), firstMs,
        panned, scroller->Scale() * 100, fitted);
    return 0;
}
