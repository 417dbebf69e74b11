// The outline an option's circle is drawn in: a grey that reads on the control's fill by the
// contrast asked for, and no nearer to the fill's own shade than that allows.

#include "runtime/qt/controls/legible_colour.h"

#include <QTest>

namespace kestrovel::testing {
namespace {

using runtime::qt::contrastRatio;
using runtime::qt::outlineOn;

class LegibleColourTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void outlineReadsAndIsNoDarkerOrLighterThanNeeded_data() {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<double>("least");
        QTest::addColumn<bool>("light");
        QTest::newRow("white, as text") << QColor(Qt::white) << 4.5 << true;
        QTest::newRow("white, as a control's part") << QColor(Qt::white) << 3.0 << true;
        QTest::newRow("a beige button face") << QColor(0xef, 0xeb, 0xe7) << 4.5 << true;
        QTest::newRow("a mid grey") << QColor(0x90, 0x90, 0x90) << 3.0 << true;
        QTest::newRow("a dark scheme's face") << QColor(0x31, 0x36, 0x3b) << 4.5 << false;
        QTest::newRow("black") << QColor(Qt::black) << 4.5 << false;
        QTest::newRow("a navy") << QColor(0x00, 0x00, 0x80) << 3.0 << false;
    }

    void outlineReadsAndIsNoDarkerOrLighterThanNeeded() {
        QFETCH(QColor, fill);
        QFETCH(double, least);
        QFETCH(bool, light);
        const QColor outline = outlineOn(fill, least);
        QCOMPARE(outline.red(), outline.green());
        QCOMPARE(outline.green(), outline.blue());
        QVERIFY2(contrastRatio(outline, fill) >= least,
                 qPrintable(QString::number(contrastRatio(outline, fill))));
        const int nearer = outline.red() + (light ? 1 : -1);
        QVERIFY(nearer >= 0 && nearer <= 255);
        QVERIFY2(contrastRatio(QColor(nearer, nearer, nearer), fill) < least,
                 qPrintable(outline.name()));
    }

    void outlineIsBlackOrWhiteWhereNoGreyReads() {
        // A mid grey fill: nothing lighter than black gives 7:1, nothing darker than white 7:1.
        QCOMPARE(outlineOn(QColor(0x77, 0x77, 0x77), 7.0), QColor(Qt::black));
        QCOMPARE(outlineOn(QColor(0x66, 0x66, 0x66), 7.0), QColor(Qt::white));
    }
};

} // namespace
} // namespace kestrovel::testing

QTEST_APPLESS_MAIN(kestrovel::testing::LegibleColourTest)
#include "legible_colour_test.moc"
