// A data set with more lights than Compute takes: the window opens it at its size with every
// light, disables Compute and Iterate with a status tip that says why, and runs the robust
// method and least squares on it.
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <vector>

#include "modal_answers.h"
#include "scene/scene_generator.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/side_panel.h"

using namespace tevra::ui;

class WideSetTest : public QObject {
    Q_OBJECT

  private slots:
    void aDataSetOpensWithEveryLightAndOnlyTheMethodsThatTakeIt() {
        QTemporaryDir dir;
        const tevra::scene::SceneOptions options{.width = 40, .height = 30, .lightCount = 20};
        tevra::scene::WriteDiligentLayout(options, dir.path().toStdString());
        CMainFrame frame(8, 6);
        QVERIFY(frame.Action(ID_COMPUTE)->isEnabled());
        QVERIFY(!frame.Action(ID_COMPUTE_LEAST_SQUARES)->isEnabled());

        ModalAnswers open;
        open.Run([&] { frame.OpenFiles({dir.path().toStdString()}); });
        QCOMPARE(open.messages.size(), 0);
        const tevra::CTevraView& w = frame.Workspace();
        QCOMPARE(w.m_width, 40);
        QCOMPARE(w.m_height, 30);
        QVERIFY(w.m_modeReady[static_cast<std::size_t>(w.MODE_SHADING)]);
        QVERIFY(
            frame.Panel()->Text(SidePanel::Part::Set)->text().contains(QStringLiteral("光源: 20")));
        for (const int id : {ID_COMPUTE, ID_COMPUTE_ITERATE}) {
            QVERIFY(!frame.Action(id)->isEnabled());
            QVERIFY2(frame.Action(id)->statusTip().startsWith(
                         QStringLiteral("全精度の組（光源 20 個）: 計算と反復計算は 8 ビットの")),
                     qPrintable(frame.Action(id)->statusTip()));
        }
        QVERIFY(frame.Action(ID_COMPUTE_ROBUST)->isEnabled());
        QVERIFY(frame.Action(ID_COMPUTE_LEAST_SQUARES)->isEnabled());

        ModalAnswers robust;
        robust.Run([&] { frame.Action(ID_COMPUTE_ROBUST)->trigger(); });
        QCOMPARE(robust.messages.size(), 1);
        QVERIFY2(robust.messages[0].contains(QStringLiteral("20 枚すべて")),
                 qPrintable(robust.messages[0]));
        QVERIFY(frame.Workspace().m_modeReady[static_cast<std::size_t>(w.MODE_NORMAL_NEW)]);
        const tevra::Vec3Map& normals = frame.Workspace().m_normalNew;
        const std::vector<tevra::Vec3> first(normals.Data(), normals.Data() + normals.Size());
        // Each run starts from the set as read: a second run gives the same normals.
        ModalAnswers again;
        again.Run([&] { frame.Action(ID_COMPUTE_ROBUST)->trigger(); });
        QVERIFY(std::memcmp(first.data(), frame.Workspace().m_normalNew.Data(),
                            first.size() * sizeof(tevra::Vec3)) == 0);

        ModalAnswers leastSquares;
        leastSquares.Run([&] { frame.Action(ID_COMPUTE_LEAST_SQUARES)->trigger(); });
        QCOMPARE(leastSquares.messages.size(), 1);
        QVERIFY(leastSquares.messages[0].contains(QStringLiteral("最小二乗")));
        QVERIFY(frame.Panel()
                    ->Text(SidePanel::Part::Set)
                    ->text()
                    .contains(QStringLiteral("最小二乗（全部の光源）")));

        // An 8-bit set afterwards gives Compute and Iterate back, with their own tips.
        const SceneFiles small(8, 6, 3);
        frame.OpenFiles(small.selection);
        QCOMPARE(frame.Workspace().m_width, 8);
        QVERIFY(frame.Action(ID_COMPUTE)->isEnabled());
        QCOMPARE(frame.Action(ID_COMPUTE)->statusTip(), CommandPrompt(ID_COMPUTE));
        QVERIFY(!frame.Action(ID_COMPUTE_LEAST_SQUARES)->isEnabled());
    }
};

QTEST_MAIN(WideSetTest)
#include "wide_set_test.moc"
