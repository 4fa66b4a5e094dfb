/*
 * Turns the workspace's results into short texts and shows them in a dock of labelled sections.
 * The free functions read the workspace or the light-set check and return strings without touching
 * a widget; the dock builds the labels and puts given text into them, so a caller joins the two
 * through Show. Readiness flags decide which results may be read, and they are tested before the
 * pixel arrays are indexed. The order of Part ties together the section titles, the stored labels
 * and the lookup in Text.
 */
#include "ui/side_panel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "commands/confidence_view.h"
#include "evaluation/error_picture.h"
#include "ui/tevra_view_widget.h"

namespace {

QString T(const char* text) { return QCoreApplication::translate("SidePanel", text); }

// A mode outside the table counts as not ready, so callers can pass the current display mode
// without checking its range first.
bool Ready(const tevra::CTevraView& w, int mode) {
    return mode >= 0 && static_cast<std::size_t>(mode) < w.m_modeReady.size() &&
           w.m_modeReady[static_cast<std::size_t>(mode)];
}

// a, b and c are positions inside the vector: the caller's index fields set the printed order,
// whatever the storage order is.
QString Triple(const tevra::Vec3& v, int a, int b, int c, int decimals) {
    return QStringLiteral("(%1, %2, %3)")
        .arg(v[a], 0, 'f', decimals)
        .arg(v[b], 0, 'f', decimals)
        .arg(v[c], 0, 'f', decimals);
}

// The legend's colour bar: the error pictures' scale from 0° to its full scale.
QPixmap LegendBar(int width, int height) {
    // Each row holds the same ramp: column 0 gets 0 and column width - 1 gets the full scale. The
    // division by width - 1 needs a width of at least 2.
    std::vector<double> ramp(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ramp[static_cast<std::size_t>(y) * width + x] =
                tevra::kConfidenceViewScaleDegrees * x / (width - 1);
    // Colouring the ramp with the error pictures' own function and scale keeps the legend in step
    // with the pictures it explains.
    const std::vector<std::uint8_t> bits =
        tevra::ErrorPictureBits(ramp, width, height, tevra::kConfidenceViewScaleDegrees);
    return QPixmap::fromImage(CTevraViewWidget::ToImage(bits.data(), width, height));
}

}  // namespace

QString SignificantFigure(double value) {
    // NaN takes this branch too, as does negative infinity.
    if (!std::isfinite(value)) return QStringLiteral("∞");
    // The 'g' format drops trailing zeros and turns to an exponent for large values: 2.5 stays
    // "2.5", 1234.56 gives "1235" and 12345.6 gives "1.235e+04".
    return QString::number(value, 'g', 4);
}

QString PanelSetText(const tevra::CTevraView& w, const QString& estimate, const QString& refinement,
                     int lights) {
    QString text = QCoreApplication::translate("SidePanel", "名前: %1\n大きさ: %2 × %3\n光源: %4")
                       .arg(QString::fromStdString(w.m_baseName))
                       .arg(w.m_width)
                       .arg(w.m_height)
                       .arg(lights < 0 ? w.m_pairCount : lights);
    // Without a loaded set the name, size and light count are replaced as a whole; method lines
    // that are not empty are still appended below.
    if (!Ready(w, w.MODE_SHADING))
        text = QCoreApplication::translate("SidePanel", "入力の組はまだ開かれていません");
    if (!estimate.isEmpty())
        text += QCoreApplication::translate("SidePanel", "\n推定: %1").arg(estimate);
    if (!refinement.isEmpty())
        text += QCoreApplication::translate("SidePanel", "\n仕上げ: %1").arg(refinement);
    return text;
}

// The cone's angle is rounded to a whole degree before formatting, so 23.64 shows as 24, where
// four significant digits alone would keep the fraction.
QString PanelLightText(const tevra::LightSetCheck& c, const QStringList& warnings) {
    QString text = QCoreApplication::translate(
                       "SidePanel",
                       "光源 %1 個\n全体の条件数 %2\n最悪の三つ組 (%3, %4, %5) の条件数 %6\n"
                       "光源の無い最大の円錐 半角 %7°\n光源の長さの比 %8")
                       .arg(c.count)
                       .arg(SignificantFigure(c.setCondition))
                       .arg(c.worstTriple[0])
                       .arg(c.worstTriple[1])
                       .arg(c.worstTriple[2])
                       .arg(SignificantFigure(c.worstTripleCondition))
                       .arg(SignificantFigure(std::round(c.emptyConeDegrees)))
                       .arg(SignificantFigure(c.lengthRatio));
    // The findings are the check's own lines after its figures.
    const QString full = QString::fromStdString(tevra::FormatLightSetCheck(c));
    // Section 1 onwards is everything after the first line break. A check of one line therefore
    // leaves nothing here, and the text for "no problem" is shown instead.
    const QString findings = full.section(QLatin1Char('\n'), 1).trimmed();
    text += QLatin1Char('\n') +
            (findings.isEmpty() ? QCoreApplication::translate("SidePanel", "問題なし") : findings);
    for (const QString& warning : warnings) text += QStringLiteral("\n⚠ ") + warning;
    return text;
}

bool PanelShowsUpdated(const tevra::CTevraView& w) {
    const int mode = w.m_displayMode;
    const bool updatedShows = mode == w.MODE_ALBEDO_NEW || mode == w.MODE_ZENITH_NEW ||
                              mode == w.MODE_AZIMUTH_NEW || mode == w.MODE_NEEDLE_NEW ||
                              mode == w.MODE_RENDER;
    // An updated mode alone is not enough: until the new normals are ready the answer is false,
    // and the pixel text falls back to the estimated results.
    return updatedShows && Ready(w, w.MODE_NORMAL_NEW);
}

QString PanelPixelText(const tevra::CTevraView& w, QPoint pixel, double expectedError) {
    // These bounds guard the array accesses below. They also catch the (-1, -1) that the view
    // reports when the pointer leaves it.
    if (!Ready(w, w.MODE_SHADING) || pixel.x() < 0 || pixel.x() >= w.m_width || pixel.y() < 0 ||
        pixel.y() >= w.m_height)
        return {};
    QString text =
        QCoreApplication::translate("SidePanel", "位置 (%1, %2)").arg(pixel.x()).arg(pixel.y());
    const bool updated = PanelShowsUpdated(w);
    // PanelShowsUpdated has already tested the new normals, so only the estimated ones need a test
    // here. With neither, the position stands alone.
    if (!updated && !Ready(w, w.MODE_NORMAL)) return text;
    // The arrays are indexed by column first, then row.
    const tevra::Vec3& normal = (updated ? w.m_normalNew : w.m_normal)[pixel.x()][pixel.y()];
    const tevra::Vec3& albedo = (updated ? w.m_albedoNew : w.m_albedo)[pixel.x()][pixel.y()];
    text += QLatin1Char('\n') +
            (updated ? QCoreApplication::translate("SidePanel", "更新された法線 ")
                     : QCoreApplication::translate("SidePanel", "推定された法線 ")) +
            Triple(normal, w.m_xIndex, w.m_yIndex, w.m_zIndex, 3);
    text += QLatin1Char('\n') + QCoreApplication::translate("SidePanel", "アルベド ") +
            Triple(albedo, w.m_redIndex, w.m_greenIndex, w.m_blueIndex, 1);
    // Zero is a real prediction and is printed; a negative value or NaN fails the comparison and
    // adds no line.
    if (expectedError >= 0)
        text +=
            QLatin1Char('\n') + QCoreApplication::translate("SidePanel", "予想される角度誤差 %1°")
                                    .arg(expectedError, 0, 'f', 1);
    return text;
}

SidePanel::SidePanel(QWidget* parent)
    : QDockWidget(QCoreApplication::translate("SidePanel", "情報"), parent) {
    // Qt's saving and restoring of a main window's layout identifies docks by object name, so a
    // changed name would no longer match a stored layout.
    setObjectName(QStringLiteral("sidePanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(fontMetrics().height() / 4);
    // The order must match Part, because each label is stored at its title's position. The macro
    // only marks the literals for the catalog; T translates them when the heading is made.
    const char* titles[] = {QT_TRANSLATE_NOOP("SidePanel", "入力の組"),
                            QT_TRANSLATE_NOOP("SidePanel", "光源の確認"),
                            QT_TRANSLATE_NOOP("SidePanel", "ポインターの下の画素"),
                            QT_TRANSLATE_NOOP("SidePanel", "信頼度の凡例"),
                            QT_TRANSLATE_NOOP("SidePanel", "最後の報告")};
    // One width serves the legend bar and the texts, measured in the font's average characters so
    // that it follows the font size.
    const int width = fontMetrics().averageCharWidth() * 34;
    for (const char* title : titles) {
        auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(T(title).toHtmlEscaped()));
        layout->addWidget(heading);
        // Compares pointers, not characters: it picks the entry at index 3, the position of
        // Part::Legend.
        if (title == titles[3]) {
            auto* bar = new QLabel;
            bar->setPixmap(LegendBar(width, fontMetrics().height()));
            layout->addWidget(bar);
        }
        auto* text = new QLabel;
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Plain text keeps Qt from reading a name or warning that contains tags as rich text.
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Equal minimum and maximum fix the width, so long text wraps and grows downwards instead
        // of widening the dock.
        text->setMinimumWidth(width);
        text->setMaximumWidth(width);
        layout->addWidget(text);
        m_texts.push_back(text);
    }
    // Takes up spare height, which keeps the sections together at the top.
    layout->addStretch(1);
    // Has to follow the loop, since Show looks the label up in m_texts.
    Show(Part::Legend,
         QCoreApplication::translate("SidePanel",
                                     "予想される角度誤差: 0° 黒、青、水色、緑、黄、30° 以上 赤"));
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Horizontal scrolling is off, so the minimum leaves room for the text, the margins and a
    // vertical scroll bar; otherwise the bar could cut off the lines' ends.
    scroll->setMinimumWidth(width + layout->contentsMargins().left() +
                            layout->contentsMargins().right() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setWidget(scroll);
}

// at() throws for a value beyond the stored labels instead of reading past them.
QLabel* SidePanel::Text(Part part) const { return m_texts.at(static_cast<std::size_t>(part)); }

void SidePanel::Show(Part part, const QString& text) { Text(part)->setText(text); }
