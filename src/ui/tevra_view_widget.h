// The view window: paints the display picture at the top-left corner at the zoom's scale (1 at
// first), passes every key but the zoom keys to the workspace, tells which pixel the pointer is
// over, and shows the refinement progress while Iterate runs.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "workspace/tevra_view.h"

class CTevraViewWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CTevraViewWidget(QWidget* parent = nullptr);

    // The workspace whose picture is painted; the frame sets it once it exists.
    void SetWorkspace(tevra::CTevraView* workspace) { m_workspace = workspace; }
    // Runs a key command; the frame refuses it while another command runs.
    void SetKeyHandler(std::function<void(tevra::ViewKey)> handler) {
        m_keyHandler = std::move(handler);
    }

    // What the zoom keys ask for: Ctrl++ (or Ctrl+=), Ctrl+-, Ctrl+0 and Ctrl+F.
    enum class ZoomKey { In, Out, Actual, Fit };
    void SetZoomHandler(std::function<void(ZoomKey)> handler) {
        m_zoomHandler = std::move(handler);
    }
    // Told the picture's pixel under the pointer, or (-1, -1) when it is over none.
    void SetPointerHandler(std::function<void(QPoint)> handler) {
        m_pointerHandler = std::move(handler);
    }
    // The scale the picture is painted at, and the pixel under a point of the view.
    void SetScale(double scale);
    double Scale() const { return m_scale; }
    QPoint PixelAt(QPoint point) const;

    // Writes the image counter into the status pane once the frame is complete.
    void OnInitialUpdate();
    // Paints the refinement progress now: white background, the picture, the text line over it.
    void DrawProgress(const tevra::ProgressFrame& frame);
    // Back to painting the display picture; what is on the screen stays until the next paint.
    void EndProgress() { m_progressActive = false; }
    // The text line of the last progress drawn ("ループN ..."), empty before the first.
    const QString& ProgressLine() const { return m_progressLine; }

    QSize sizeHint() const override;

    // The 32-bit picture of width × height blue, green, red, 0 bytes, fully opaque.
    static QImage ToImage(const std::uint8_t* bits, int width, int height);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Tab and Shift+Tab are keys of the view like any other, not focus moves.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    void OnDraw(QPainter& painter);
    // Draws a picture at the view's scale.
    void DrawScaled(QPainter& painter, const QImage& image) const;
    QSize PictureSize() const;

    tevra::CTevraView* m_workspace = nullptr;
    std::function<void(tevra::ViewKey)> m_keyHandler;
    std::function<void(ZoomKey)> m_zoomHandler;
    std::function<void(QPoint)> m_pointerHandler;
    double m_scale = 1;
    bool m_progressActive = false;
    QImage m_progressImage;
    QString m_progressLine;
};
