// The text forms of the settings edits and the conversion of file-dialog filters.
#include <QtTest>
#include <cmath>
#include <limits>

#include "ui/dialog_filters.h"
#include "ui/number_text.h"

using namespace tevra::ui;

class TextTest : public QObject {
    Q_OBJECT

  private slots:
    void realsShowUpTo15SignificantDigits_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("negative") << -2.25 << "-2.25";
        QTest::newRow("large") << 1e20 << "1e+20";
        QTest::newRow("small") << 2.5e-7 << "2.5e-07";
    }
    void realsShowUpTo15SignificantDigits() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FormatReal(value)), text);
    }

    void integersShowInDecimal() {
        QCOMPARE(QString::fromStdString(FormatInteger(500)), QStringLiteral("500"));
        QCOMPARE(QString::fromStdString(FormatInteger(-1)), QStringLiteral("-1"));
    }

    void integerTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "12" << true << 12;
        QTest::newRow("blanks") << "  7 " << true << 7;
        QTest::newRow("minus") << "-1" << true << -1;
        QTest::newRow("plus") << "+3" << true << 3;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("fraction") << "0.5" << false << 0;
        QTest::newRow("exponent") << "1e3" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("trailing") << "5x" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blank") << "   " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("two signs") << "+-4" << false << 0;
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
    }
    void integerTexts() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto parsed = ParseInteger(text.toStdString());
        QCOMPARE(parsed.has_value(), valid);
        if (valid) QCOMPARE(*parsed, value);
    }

    void realTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "2" << true << 2.0;
        QTest::newRow("fraction") << "0.5" << true << 0.5;
        QTest::newRow("blanks") << " 1.25 " << true << 1.25;
        QTest::newRow("exponent") << "2e3" << true << 2000.0;
        QTest::newRow("plus") << "+1.5" << true << 1.5;
        QTest::newRow("negative") << "-1" << true << -1.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("comma") << "0,5" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("trailing") << "1.5kg" << false << 0.0;
        QTest::newRow("beyond double") << "1e400" << false << 0.0;
    }
    void realTexts() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto parsed = ParseReal(text.toStdString());
        QCOMPARE(parsed.has_value(), valid);
        if (valid) QCOMPARE(*parsed, value);
    }

    void notANumberReadsAsNotANumber() {
        const auto parsed = ParseReal("nan");
        QVERIFY(parsed.has_value());
        QVERIFY(std::isnan(*parsed));
    }

    void formattedRealsReadBackExactly() {
        for (double value : {1.0, 0.1, 1.0 / 3.0, 123.456, 1e-5}) {
            const auto back = ParseReal(FormatReal(value));
            QVERIFY(back.has_value());
            QVERIFY(std::fabs(*back - value) <= std::fabs(value) * 1e-14);
        }
    }

    void filtersTakeQtForm_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("open")
            << QStringLiteral(
                   "読み込むべきファイル (*.*.640.480.uchar.img.tev;*.*.light.tev)|"
                   "*.*.640.480.uchar.img.tev;*.*.light.tev|全てのTevraファイル (*.tev)|*.tev|"
                   "全てのファイル (*.*)|*.*||")
            << QStringList{QStringLiteral("読み込むべきファイル (*.*.640.480.uchar.img.tev "
                                          "*.*.light.tev)"),
                           QStringLiteral("全てのTevraファイル (*.tev)"),
                           QStringLiteral("全てのファイル (*.*)")};
        QTest::newRow("pictures") << QStringLiteral(
                                         "画像ファイル (*.bmp)|*.bmp|全てのファイル (*.*)|*.*||")
                                  << QStringList{QStringLiteral("画像ファイル (*.bmp)"),
                                                 QStringLiteral("全てのファイル (*.*)")};
        QTest::newRow("normals")
            << QStringLiteral("透明Tevraファイル (*.tev)|*.tev|全てのファイル (*.*)|*.*||")
            << QStringList{QStringLiteral("透明Tevraファイル (*.tev)"),
                           QStringLiteral("全てのファイル (*.*)")};
        QTest::newRow("text without patterns shown")
            << QStringLiteral("Pictures|*.bmp;*.png||")
            << QStringList{QStringLiteral("Pictures (*.bmp *.png)")};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void filtersTakeQtForm() {
        QFETCH(QString, filter);
        QFETCH(QStringList, entries);
        QCOMPARE(ToQtNameFilters(filter.toStdString()), entries);
    }
};

QTEST_GUILESS_MAIN(TextTest)
#include "text_test.moc"
