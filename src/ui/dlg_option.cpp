#include "ui/dlg_option.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/number_text.h"

namespace {

constexpr const char* kParseInteger = QT_TRANSLATE_NOOP("DlgOption", "整数を入力してください。");
constexpr const char* kParseReal = QT_TRANSLATE_NOOP("DlgOption", "数値を入力してください。");

}  // namespace

DlgOption::DlgOption(tevra::WindowLayer& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages) {
    setObjectName(QStringLiteral("DlgOption"));
    setWindowTitle(QCoreApplication::translate("DlgOption", "設定"));
    // Sizes in the dialog units of the layout the dialog was drawn in.
    const double unitX = fontMetrics().averageCharWidth() / 4.0;
    const int editWidth = static_cast<int>(54 * unitX);
    const int buttonWidth = static_cast<int>(54 * unitX);

    auto makeEdit = [&](int id, bool enabled) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(editWidth);
        edit->setEnabled(enabled);
        m_edits[id] = edit;
        return edit;
    };
    auto makeLabel = [&](const char* text, QLineEdit* buddy) {
        auto* label = new QLabel(QCoreApplication::translate("DlgOption", text), this);
        label->setBuddy(buddy);
        return label;
    };

    // Left: the smoothing weights, each label above its edit, the edit to the right.
    auto* weights = new QGroupBox(QCoreApplication::translate("DlgOption", "滑らかさの重み"), this);
    auto* weightsLayout = new QVBoxLayout(weights);
    const struct {
        int id;
        const char* label;
    } weightRows[] = {
        {kAlbedoMedianWeight,
         QT_TRANSLATE_NOOP("DlgOption", "アルベドのメディアンの重み（整数）(&1):")},
        {kAlbedoMeanWeight, QT_TRANSLATE_NOOP("DlgOption", "アルベドの平均の重み（実数）(&2):")},
        {kNormalMedianWeight,
         QT_TRANSLATE_NOOP("DlgOption", "法線のメディアンの重み（整数）(&3):")},
        {kNormalMeanWeight, QT_TRANSLATE_NOOP("DlgOption", "法線の平均の重み（実数）(&4):")},
    };
    // The size edits come first in the tab order, as their ids do.
    QLineEdit* widthEdit = makeEdit(kWidth, false);
    QLineEdit* heightEdit = makeEdit(kHeight, false);
    for (const auto& row : weightRows) {
        QLineEdit* edit = makeEdit(row.id, true);
        weightsLayout->addWidget(makeLabel(row.label, edit));
        auto* line = new QHBoxLayout;
        line->addStretch(1);
        line->addWidget(edit);
        weightsLayout->addLayout(line);
    }
    weightsLayout->addStretch(1);

    // Right: the picture size, then the iteration count and the buttons.
    auto* size = new QGroupBox(QCoreApplication::translate("DlgOption", "画像のサイズ"), this);
    auto* sizeLayout = new QGridLayout(size);
    auto* note = new QLabel(
        QCoreApplication::translate("DlgOption", "サイズの変更には今のところ対応していません"),
        this);
    note->setWordWrap(true);
    sizeLayout->addWidget(note, 0, 0, 1, 2);
    sizeLayout->addWidget(makeLabel(QT_TRANSLATE_NOOP("DlgOption", "横のサイズ(&X):"), widthEdit),
                          1, 0);
    sizeLayout->addWidget(widthEdit, 1, 1, Qt::AlignRight);
    sizeLayout->addWidget(makeLabel(QT_TRANSLATE_NOOP("DlgOption", "縦のサイズ(&Y):"), heightEdit),
                          2, 0);
    sizeLayout->addWidget(heightEdit, 2, 1, Qt::AlignRight);

    QLineEdit* iterationsEdit = makeEdit(kIterations, true);
    auto* iterations = new QHBoxLayout;
    iterations->addWidget(
        makeLabel(QT_TRANSLATE_NOOP("DlgOption", "反復回数(&I):"), iterationsEdit));
    iterations->addStretch(1);
    iterations->addWidget(iterationsEdit);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setMinimumWidth(buttonWidth);
    auto* cancel = new QPushButton(QCoreApplication::translate("DlgOption", "キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setMinimumWidth(buttonWidth);
    connect(ok, &QPushButton::clicked, this, &DlgOption::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgOption::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(size);
    right->addSpacing(fontMetrics().height());
    right->addLayout(iterations);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->addWidget(weights);
    top->addLayout(right);
    top->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Edit(kAlbedoMedianWeight), Edit(kAlbedoMeanWeight));
    setTabOrder(Edit(kAlbedoMeanWeight), Edit(kNormalMedianWeight));
    setTabOrder(Edit(kNormalMedianWeight), Edit(kNormalMeanWeight));
    setTabOrder(Edit(kNormalMeanWeight), iterationsEdit);
    setTabOrder(iterationsEdit, ok);
    setTabOrder(ok, cancel);
}

void DlgOption::showEvent(QShowEvent* event) {
    if (!m_initialised) OnInitDialog();
    QDialog::showEvent(event);
}

void DlgOption::OnInitDialog() {
    m_initialised = true;
    DoDataExchange(false);
    Edit(kAlbedoMedianWeight)->setFocus();
}

void DlgOption::accept() {
    if (DoDataExchange(true)) QDialog::accept();
}

bool DlgOption::DoDataExchange(bool save) {
    return ExchangeInt(save, kWidth, m_width) && (!save || CheckRange(kWidth, m_width, 1, 8192)) &&
           ExchangeInt(save, kHeight, m_height) &&
           (!save || CheckRange(kHeight, m_height, 1, 8192)) &&
           ExchangeInt(save, kAlbedoMedianWeight, m_albedoMedianWeight) &&
           ExchangeReal(save, kAlbedoMeanWeight, m_albedoMeanWeight) &&
           ExchangeInt(save, kNormalMedianWeight, m_normalMedianWeight) &&
           ExchangeReal(save, kNormalMeanWeight, m_normalMeanWeight) &&
           ExchangeInt(save, kIterations, m_iterations);
}

bool DlgOption::ExchangeInt(bool save, int id, int& value) {
    if (!save) {
        Edit(id)->setText(QString::fromStdString(tevra::ui::FormatInteger(value)));
        return true;
    }
    const auto parsed = tevra::ui::ParseInteger(Edit(id)->text().toStdString());
    if (!parsed) {
        Fail(id, kParseInteger);
        return false;
    }
    value = *parsed;
    return true;
}

bool DlgOption::ExchangeReal(bool save, int id, double& value) {
    if (!save) {
        m_shownReals[id] = QString::fromStdString(tevra::ui::FormatReal(value));
        Edit(id)->setText(m_shownReals[id]);
        return true;
    }
    // A real shown with 15 digits and left as it was keeps all of its digits.
    if (m_shownReals.count(id) && Edit(id)->text() == m_shownReals[id]) return true;
    const auto parsed = tevra::ui::ParseReal(Edit(id)->text().toStdString());
    if (!parsed) {
        Fail(id, kParseReal);
        return false;
    }
    value = *parsed;
    return true;
}

bool DlgOption::CheckRange(int id, int value, int low, int high) {
    if (value >= low && value <= high) return true;
    const std::string text =
        QCoreApplication::translate("DlgOption", "%1 から %2 までの整数を入力してください。")
            .arg(low)
            .arg(high)
            .toStdString();
    Fail(id, text.c_str());
    return false;
}

void DlgOption::Fail(int id, const char* message) {
    m_messages.ShowMessage(QCoreApplication::translate("DlgOption", message).toStdString(),
                           tevra::MessageKind::Error);
    QLineEdit* edit = Edit(id);
    edit->setFocus();
    edit->selectAll();
}
