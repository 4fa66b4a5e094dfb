// The view window: paints the display picture at the top-left corner at the zoom's scale (1 at
// first; centred while it fits the window), passes every key to the workspace, tells which pixel
// the pointer is over, and shows the refinement progress while Iterate runs. The picture is
// converted for the screen once per change (and once per scale below 1), and a paint copies only
// the part it exposes, so that a large picture pans smoothly.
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
    void SetWorkspace(tevra::CTevraView* workspace) {
        m_workspace = workspace;
        PictureChanged();
    }
    // The display picture changed: the next paint converts it again.
    void PictureChanged() {
        m_picture = QImage();
        m_reduced = QImage();
    }
    // Runs a key command; the frame refuses it while another command runs.
    void SetKeyHandler(std::function<void(tevra::ViewKey)> handler) {
        m_keyHandler = std::move(handler);
    }

    // Told the picture's pixel under the pointer, or (-1, -1) when it is over none.
    void SetPointerHandler(std::function<void(QPoint)> handler) {
        m_pointerHandler = std::move(handler);
    }
    // The scale the picture is painted at, whether it is centred in the view, and the pixel
    // under a point of the view.
    void SetScale(double scale, bool centred = false);
    double Scale() const { return m_scale; }
    QPoint PixelAt(QPoint point) const;
    // The picture's top-left corner in the view.
    QPoint PictureOrigin() const;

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
    void OnDraw(QPainter& painter, const QRect& exposed);
    // Draws a picture at the view's scale, as far as it lies within exposed.
    void DrawScaled(QPainter& painter, const QImage& image, const QRect& exposed);
    QSize PictureSize() const;

    tevra::CTevraView* m_workspace = nullptr;
    std::function<void(tevra::ViewKey)> m_keyHandler;
    std::function<void(QPoint)> m_pointerHandler;
    double m_scale = 1;
    bool m_centred = false;
    QImage m_picture;  // the display picture for the screen, made at the first paint after a change
    QImage m_reduced;  // the same at a scale below 1, averaged once
    bool m_progressActive = false;
    QImage m_progressImage;
    QString m_progressLine;
};
