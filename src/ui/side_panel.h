// The side panel: a dock (View menu, can be hidden) for what the status bar has no room for —
// the loaded set, the light-set check and the light files' warnings, the pixel under the pointer
// with its results and expected error, the confidence legend, and the last report.
#pragma once

#include <QDockWidget>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

#include "confidence/light_check.h"
#include "workspace/tevra_view.h"

class QLabel;

// The set: its base name, picture size, lights (lights, or when negative the pair count) and the
// methods that made its results.
QString PanelSetText(const tevra::CTevraView& workspace, const QString& estimate,
                     const QString& refinement, int lights = -1);
// The light-set check with its figures to at most four significant digits, then its findings,
// then the light files' warnings.
QString PanelLightText(const tevra::LightSetCheck& check, const QStringList& warnings);
// The pixel under the pointer: position, normal, albedo and, when known (not negative), the
// expected error of that normal; the updated results while an updated picture shows, as the
// pixel pane chooses. Empty over no pixel of a loaded set.
QString PanelPixelText(const tevra::CTevraView& workspace, QPoint pixel, double expectedError);
// Whether the pixel text takes the updated results.
bool PanelShowsUpdated(const tevra::CTevraView& workspace);
// A figure to at most four significant digits; "∞" when not finite.
QString SignificantFigure(double value);

class SidePanel : public QDockWidget {
    Q_OBJECT

  public:
    explicit SidePanel(QWidget* parent);

    enum class Part { Set, Lights, Pixel, Legend, Report };
    QLabel* Text(Part part) const;
    void Show(Part part, const QString& text);

  private:
    std::vector<QLabel*> m_texts;
};
