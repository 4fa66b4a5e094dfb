// The settings dialog through the Settings command: what it shows, what it takes, what it
// refuses.
#include "workspace/settings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "modal_answers.h"
#include "ui/command_ids.h"
#include "ui/dlg_option.h"
#include "ui/main_frame.h"

using tevra::RefinementSettings;

namespace {

bool Same(const RefinementSettings& a, const RefinementSettings& b) {
    return a.m_albedoMedianWeight == b.m_albedoMedianWeight &&
           a.m_albedoMeanWeight == b.m_albedoMeanWeight &&
           a.m_normalMedianWeight == b.m_normalMedianWeight &&
           a.m_normalMeanWeight == b.m_normalMeanWeight && a.m_iterations == b.m_iterations;
}

using Edits = QMap<int, QString>;

}  // namespace

Q_DECLARE_METATYPE(Edits)
Q_DECLARE_METATYPE(RefinementSettings)

class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void dialogShowsTheSettingsAndTheFixedSize() {
        CMainFrame frame(8, 6);
        QMap<int, QString> texts;
        QMap<int, bool> enabled;
        Qt::Alignment alignment;
        QString title;
        ModalAnswers answers;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<DlgOption*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            for (int id = DlgOption::kWidth; id <= DlgOption::kIterations; ++id) {
                texts[id] = dialog->Edit(id)->text();
                enabled[id] = dialog->Edit(id)->isEnabled();
            }
            alignment = dialog->Edit(DlgOption::kIterations)->alignment();
            ModalAnswers::Close(modal);
        });
        answers.Run([&] { frame.Action(tevra::ui::ID_SETTINGS)->trigger(); });
        QCOMPARE(title, QStringLiteral("設定"));
        // The size edits show the workspace's size (8 × 6 here, 640 × 480 in the program).
        QCOMPARE(texts[DlgOption::kWidth], QStringLiteral("8"));
        QCOMPARE(texts[DlgOption::kHeight], QStringLiteral("6"));
        QVERIFY(!enabled[DlgOption::kWidth] && !enabled[DlgOption::kHeight]);
        QCOMPARE(texts[DlgOption::kAlbedoMedianWeight], QStringLiteral("1"));
        QCOMPARE(texts[DlgOption::kAlbedoMeanWeight], QStringLiteral("1"));
        QCOMPARE(texts[DlgOption::kNormalMedianWeight], QStringLiteral("1"));
        QCOMPARE(texts[DlgOption::kNormalMeanWeight], QStringLiteral("1"));
        QCOMPARE(texts[DlgOption::kIterations], QStringLiteral("500"));
        for (int id = DlgOption::kAlbedoMedianWeight; id <= DlgOption::kIterations; ++id)
            QVERIFY(enabled[id]);
        QVERIFY(alignment & Qt::AlignRight);
    }

    void programDialogShows640By480() {
        CMainFrame frame;
        QString width, height;
        ModalAnswers answers;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<DlgOption*>(modal);
            width = dialog->Edit(DlgOption::kWidth)->text();
            height = dialog->Edit(DlgOption::kHeight)->text();
            ModalAnswers::Close(modal);
        });
        answers.Run([&] { frame.Action(tevra::ui::ID_SETTINGS)->trigger(); });
        QCOMPARE(width, QStringLiteral("640"));
        QCOMPARE(height, QStringLiteral("480"));
    }

    void okTakesOrRefusesAllFive_data() {
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<RefinementSettings>("expected");
        using D = DlgOption;
        const QString negative = QString::fromUtf8(Tr(tevra::kMessageNegativeSetting));
        QTest::newRow("unchanged")
            << Edits{} << QStringList{} << true << RefinementSettings{1, 1.0, 1, 1.0, 500};
        QTest::newRow("zero everywhere")
            << Edits{{D::kAlbedoMedianWeight, "0"},
                     {D::kAlbedoMeanWeight, "0"},
                     {D::kNormalMedianWeight, "0"},
                     {D::kNormalMeanWeight, "0"},
                     {D::kIterations, "0"}}
            << QStringList{} << true << RefinementSettings{0, 0.0, 0, 0.0, 0};
        QTest::newRow("negative normal median with albedo mean 2")
            << Edits{{D::kNormalMedianWeight, "-1"}, {D::kAlbedoMeanWeight, "2"}}
            << QStringList{negative} << false << RefinementSettings{};
        QTest::newRow("negative iterations")
            << Edits{{D::kIterations, "-1"}} << QStringList{negative} << false
            << RefinementSettings{};
        QTest::newRow("negative real") << Edits{{D::kNormalMeanWeight, "-0.5"}}
                                       << QStringList{negative} << false << RefinementSettings{};
        QTest::newRow("real that is not a number")
            << Edits{{D::kAlbedoMeanWeight, "nan"}} << QStringList{negative} << false
            << RefinementSettings{};
        QTest::newRow("half as a mean weight")
            << Edits{{D::kAlbedoMeanWeight, "0.5"}, {D::kNormalMeanWeight, "2.25"}} << QStringList{}
            << true << RefinementSettings{1, 0.5, 1, 2.25, 500};
        QTest::newRow("all changed")
            << Edits{{D::kAlbedoMedianWeight, "3"},
                     {D::kAlbedoMeanWeight, "0.25"},
                     {D::kNormalMedianWeight, "4"},
                     {D::kNormalMeanWeight, "1e1"},
                     {D::kIterations, "20"}}
            << QStringList{} << true << RefinementSettings{3, 0.25, 4, 10.0, 20};
    }
    void okTakesOrRefusesAllFive() {
        QFETCH(Edits, edits);
        QFETCH(QStringList, messages);
        QFETCH(bool, taken);
        QFETCH(RefinementSettings, expected);
        CMainFrame frame(8, 6);
        const RefinementSettings before = frame.Workspace().Refinement();
        ModalAnswers answers;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<DlgOption*>(modal);
            for (auto it = edits.begin(); it != edits.end(); ++it)
                dialog->Edit(it.key())->setText(it.value());
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        answers.Run([&] { frame.Action(tevra::ui::ID_SETTINGS)->trigger(); });
        QCOMPARE(answers.messages, messages);
        const RefinementSettings after = frame.Workspace().Refinement();
        QVERIFY(Same(after, taken ? expected : before));
        QCOMPARE(frame.Workspace().m_width, 8);
    }

    void textThatDoesNotReadIsRefusedAndTheDialogStaysOpen_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString integer = QStringLiteral("整数を入力してください。");
        const QString real = QStringLiteral("数値を入力してください。");
        QTest::newRow("half as a median weight")
            << int{DlgOption::kAlbedoMedianWeight} << "0.5" << integer;
        QTest::newRow("half as the iteration count")
            << int{DlgOption::kIterations} << "0.5" << integer;
        QTest::newRow("letters as a mean weight")
            << int{DlgOption::kNormalMeanWeight} << "abc" << real;
        QTest::newRow("empty mean weight") << int{DlgOption::kAlbedoMeanWeight} << "" << real;
    }
    void textThatDoesNotReadIsRefusedAndTheDialogStaysOpen() {
        QFETCH(int, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CMainFrame frame(8, 6);
        const RefinementSettings before = frame.Workspace().Refinement();
        bool stillOpen = false;
        bool focused = false;
        ModalAnswers answers;
        answers
            .Then([&](QWidget* modal) {
                auto* dialog = qobject_cast<DlgOption*>(modal);
                // A valid change elsewhere is not taken either.
                dialog
                    ->Edit(DlgOption::kIterations == edit ? DlgOption::kAlbedoMeanWeight
                                                          : DlgOption::kIterations)
                    ->setText(QStringLiteral("7"));
                dialog->Edit(edit)->setText(text);
                dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            })
            .Then([](QWidget* modal) { ModalAnswers::Close(modal); })
            .Then([&](QWidget* modal) {
                auto* dialog = qobject_cast<DlgOption*>(modal);
                stillOpen = dialog && dialog->isVisible();
                focused = dialog && dialog->focusWidget() == dialog->Edit(edit);
                ModalAnswers::Close(modal);
            });
        answers.Run([&] { frame.Action(tevra::ui::ID_SETTINGS)->trigger(); });
        QCOMPARE(answers.messages, QStringList{message});
        QVERIFY(stillOpen);
        QVERIFY(focused);
        QVERIFY(Same(frame.Workspace().Refinement(), before));
    }

    void cancelTakesNothing() {
        CMainFrame frame(8, 6);
        ModalAnswers answers;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<DlgOption*>(modal);
            dialog->Edit(DlgOption::kIterations)->setText(QStringLiteral("3"));
            dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        });
        answers.Run([&] { frame.Action(tevra::ui::ID_SETTINGS)->trigger(); });
        QCOMPARE(frame.Workspace().m_iterations, 500);
        QVERIFY(answers.messages.isEmpty());
    }

    void realsShowWithoutTrailingZeros() {
        CMainFrame frame(8, 6);
        frame.Workspace().m_albedoMeanWeight = 0.1;
        frame.Workspace().m_normalMeanWeight = 1.0 / 3.0;
        QString albedo, normal;
        ModalAnswers answers;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<DlgOption*>(modal);
            albedo = dialog->Edit(DlgOption::kAlbedoMeanWeight)->text();
            normal = dialog->Edit(DlgOption::kNormalMeanWeight)->text();
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        answers.Run([&] { frame.Action(tevra::ui::ID_SETTINGS)->trigger(); });
        QCOMPARE(albedo, QStringLiteral("0.1"));
        QCOMPARE(normal, QStringLiteral("0.333333333333333"));
        // OK without changes keeps the values exactly, also beyond the 15 digits shown.
        QCOMPARE(frame.Workspace().m_albedoMeanWeight, 0.1);
        QCOMPARE(frame.Workspace().m_normalMeanWeight, 1.0 / 3.0);
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
