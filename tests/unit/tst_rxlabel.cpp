/*
 * Checks a label that draws its text with a shadow. A picture of the label is searched for the
 * text colour and the shadow colour, and the two bounding boxes are compared. A separate test
 * checks that the label's own size follows its text and font.
 */
#include "tests/support/TestMain.h"
#include "tests/support/WidgetChecks.h"
#include "widgets/TRxLabel.h"

#include <QtTest>

class TRxLabelTest : public QObject {
    Q_OBJECT

private slots:
    void shadowLiesUpAndLeft_data();
    void shadowLiesUpAndLeft();
    void autoSizeFollowsTextAndFont();
};

void TRxLabelTest::shadowLiesUpAndLeft_data()
{
    QTest::addColumn<int>("shadowSize");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("shadow");
    QTest::addColumn<QColor>("absent");
    // The absent colour is the other role's, so a shadow drawn with the wrong role is caught.
    QTest::newRow("species list") << 1 << int(QPalette::Light) << kWhite << kMidlight;
    QTest::newRow("credits") << 5 << int(QPalette::Light) << kWhite << kMidlight;
    QTest::newRow("intro sentences") << 1 << int(QPalette::Midlight) << kMidlight << kWhite;
}

void TRxLabelTest::shadowLiesUpAndLeft()
{
    QFETCH(int, shadowSize);
    QFETCH(int, role);
    QFETCH(QColor, shadow);
    QFETCH(QColor, absent);

    auto stage = makeStage(kBlue);
    auto* caption = new TRxLabel(stage.get());
    caption->setFont(pixelFont(47));
    caption->setAutoSize(false);
    caption->setGeometry(0, 0, 300, 70);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setText(QStringLiteral("SORTIVA"));
    caption->setShadowSize(shadowSize);
    caption->setShadowRole(QPalette::ColorRole(role));

    const QImage image = picture(*caption);
    const QRect text = boundsOf(image, kBlue);
    QVERIFY(!text.isNull());
    // With a shadow size of 5, the shadow's box must start 5 pixels left of the text's and 5 above
    // it.
    QCOMPARE(boundsOf(image, shadow).topLeft(), text.topLeft() - QPoint(shadowSize, shadowSize));
    QVERIFY(!contains(image, absent));
}

void TRxLabelTest::autoSizeFollowsTextAndFont()
{
    TRxLabel caption;
    checkAutoSizeFollowsTextAndFont(caption, 2);
}

SORTIVA_TEST_MAIN(TRxLabelTest)
#include "tst_rxlabel.moc"
