// The settings dialog "設定": the four smoothing weights and the iteration count of Iterate,
// and the picture size, which cannot be changed.
#pragma once

#include <QDialog>
#include <QString>
#include <map>

#include "workspace/settings.h"
#include "workspace/window_layer.h"

class QLineEdit;

// Iterate's settings are the RefinementSettings base (m_albedoMedianWeight .. m_iterations),
// taken from and given back to the workspace whole.
class DlgOption : public QDialog, public tevra::RefinementSettings {
    Q_OBJECT

  public:
    // Messages of the data exchange go through the window layer.
    explicit DlgOption(tevra::WindowLayer& messages, QWidget* parent = nullptr);

    // Edit control ids, in tab order of the edits.
    enum EditId {
        kWidth = 1000,
        kHeight = 1001,
        kAlbedoMedianWeight = 1002,
        kAlbedoMeanWeight = 1003,
        kNormalMedianWeight = 1004,
        kNormalMeanWeight = 1005,
        kIterations = 1006
    };
    QLineEdit* Edit(int id) const { return m_edits.at(id); }

    // Writes the members into the edits; runs by itself when the dialog is first shown.
    void OnInitDialog();
    // Save false: members into the edits. Save true: the edits into the members, in control-id
    // order; the first text that does not read as its type (or a size outside 1..8192) is
    // refused with a message, its edit gets the focus and the result is false.
    bool DoDataExchange(bool save);

    void accept() override;

    int m_width = 0;
    int m_height = 0;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool ExchangeInt(bool save, int id, int& value);
    bool ExchangeReal(bool save, int id, double& value);
    bool CheckRange(int id, int value, int low, int high);
    void Fail(int id, const char* message);

    tevra::WindowLayer& m_messages;
    std::map<int, QLineEdit*> m_edits;
    std::map<int, QString> m_shownReals;  // the text each real edit was given
    bool m_initialised = false;
};
