// Stopping Iterate from the window: Esc, the status bar's stop button and a close request end
// the run after the iteration under way, and the results are those of a run of that length.
#include <QPushButton>
#include <QtTest>
#include <cstring>

#include "commands/iterate_command.h"
#include "modal_answers.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/tevra_view_widget.h"

using namespace tevra::ui;

namespace {

int IterationOf(const QString& line) {
    if (!line.startsWith(QStringLiteral("ループ"))) return -1;
    return line.mid(3).section(QLatin1Char(' '), 0, 0).toInt();
}

bool SameBits(const tevra::Vec3Map& a, const tevra::Vec3Map& b) {
    return a.Size() == b.Size() &&
           std::memcmp(a.Data(), b.Data(), a.Size() * sizeof(tevra::Vec3)) == 0;
}

enum class Stop { Escape, Button, Close };

}  // namespace

class StopTest : public QObject {
    Q_OBJECT

  private slots:
    void stopEndsTheRunAfterTheIterationUnderWay_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << static_cast<int>(Stop::Escape);
        QTest::newRow("button") << static_cast<int>(Stop::Button);
        QTest::newRow("close") << static_cast<int>(Stop::Close);
    }

    void stopEndsTheRunAfterTheIterationUnderWay() {
        QFETCH(int, how);
        // Noise keeps the refinement going for many iterations.
        const SceneFiles files({.width = 64, .height = 48, .noiseSigma = 2});
        CMainFrame frame(64, 48);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.OpenFiles(files.selection);
        ModalAnswers compute;
        compute.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        QCOMPARE(compute.messages.size(), 1);
        QVERIFY(!frame.StopButton()->isVisible());

        frame.Workspace().m_iterations = 50;
        int askedAt = -1;
        bool buttonShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const int now = IterationOf(frame.View()->ProgressLine());
            if (askedAt >= 0 || now < 2) return;
            askedAt = now;
            buttonShown = frame.StopButton()->isVisible();
            switch (static_cast<Stop>(how)) {
                case Stop::Escape:
                    QTest::keyClick(frame.View(), Qt::Key_Escape);
                    break;
                case Stop::Button:
                    QTest::mouseClick(frame.StopButton(), Qt::LeftButton);
                    break;
                case Stop::Close:
                    frame.close();
                    break;
            }
        });
        watch.start(0);
        ModalAnswers iterate;
        iterate.Run([&] { frame.Action(ID_COMPUTE_ITERATE)->trigger(); });
        watch.stop();

        QVERIFY(askedAt >= 2);
        QVERIFY(buttonShown);
        QVERIFY(!frame.IsBusy());
        QVERIFY(!frame.StopButton()->isVisible());
        // Asked while the frame of iteration askedAt showed: that many iterations are done.
        const int done = IterationOf(frame.View()->ProgressLine());
        QCOMPARE(done, askedAt);
        tevra::CTevraView& workspace = frame.Workspace();
        for (int mode :
             {workspace.MODE_ALBEDO_NEW, workspace.MODE_ZENITH_NEW, workspace.MODE_AZIMUTH_NEW,
              workspace.MODE_NEEDLE_NEW, workspace.MODE_NORMAL_NEW, workspace.MODE_RENDER})
            QVERIFY(workspace.m_modeReady[static_cast<std::size_t>(mode)]);
        if (static_cast<Stop>(how) == Stop::Close) {
            QVERIFY(!frame.isVisible());
            QVERIFY2(iterate.messages.isEmpty(), qPrintable(iterate.messages.join('\n')));
        } else {
            QVERIFY(frame.isVisible());
            QCOMPARE(iterate.messages.size(), 1);
            QVERIFY(iterate.messages.front().trimmed().endsWith(
                QString::fromStdString(tevra::FormatStoppedLine(done)).trimmed()));
        }

        // Each run starts from Compute's results: a run of that many iterations gives the same.
        const tevra::Vec3Map albedo = workspace.m_albedoNew, normal = workspace.m_normalNew;
        workspace.m_iterations = done;
        ModalAnswers again;
        again.Run([&] { frame.RunCommand([&] { workspace.OnComputeIterate(); }); });
        QVERIFY(SameBits(albedo, workspace.m_albedoNew));
        QVERIFY(SameBits(normal, workspace.m_normalNew));
    }
};

QTEST_MAIN(StopTest)
#include "stop_test.moc"
