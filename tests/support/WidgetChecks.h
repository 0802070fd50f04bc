#pragma once

// What holds alike for several display widgets: each test sets its own
// widget up and hands it to one of these checks.

#include "tests/support/WidgetStage.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QMetaProperty>

#include <functional>

// A change made to a widget by a test.
using Setting = std::function<void(QWidget*)>;
Q_DECLARE_METATYPE(Setting)

template <class Widget>
Setting change(void (Widget::*setter)(const QColor&), QColor colour)
{
    return [setter, colour](QWidget* widget) { (static_cast<Widget*>(widget)->*setter)(colour); };
}

// Hidden, a widget is never woken; shown, it is only if it has something to
// animate.
inline void checkSleepsWhileHidden(QWidget& stage, const QWidget& widget, bool wakes)
{
    QVERIFY2(!ticking(widget), widget.metaObject()->className());
    showAndWait(stage);
    QVERIFY2(ticking(widget) == wakes, widget.metaObject()->className());
    stage.hide();
    QVERIFY2(!ticking(widget), widget.metaObject()->className());
}

// A blinking widget keeps the pictures of its two looks; a setting changed
// after they were drawn shows at once, as on a widget made with it.
inline void checkSettingShowsAtOnce(const std::function<QWidget*(QWidget*)>& make, const Setting& setting)
{
    auto stage = makeStage(kSilver);
    QWidget* widget = make(stage.get());
    showAndWait(*stage);
    const QImage before = picture(*widget);
    setting(widget);
    const QImage after = picture(*widget);

    auto freshStage = makeStage(kSilver);
    QWidget* fresh = make(freshStage.get());
    setting(fresh);
    showAndWait(*freshStage);
    QVERIFY(after != before);
    QCOMPARE(after, picture(*fresh));
}

// Every setting of an animated widget, written again with the value it has,
// leaves the widget as it is: nothing is redrawn.
inline void checkRewritingSettingsRepaintsNothing(QWidget& stage, QWidget* widget)
{
    showAndWait(stage);
    PaintSpy spy(widget);
    const QMetaObject* meta = widget->metaObject();
    QVERIFY(meta->propertyCount() > meta->propertyOffset());
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        QVERIFY2(property.write(widget, property.read(widget)), property.name());
    }
    QTest::qWait(50);
    QCOMPARE(spy.paints, 0);
}

// Through the properties, as the screens' forms set them: an auto-sized
// caption is as wide as its text, plus extraWidth, and as high as its font.
inline void checkAutoSizeFollowsTextAndFont(QWidget& caption, int extraWidth)
{
    const auto expectedSize = [&](const QString& text) {
        const QFontMetrics metrics = caption.fontMetrics();
        return QSize(metrics.horizontalAdvance(text) + extraWidth, metrics.height());
    };

    caption.setGeometry(312, 112, 50, 10);
    caption.setFont(pixelFont(23));
    const QString text = QStringLiteral("  des ions de l'argent");
    caption.setProperty("text", text);
    QCOMPARE(caption.size(), expectedSize(text));
    QCOMPARE(caption.pos(), QPoint(312, 112));
    QCOMPARE(caption.accessibleName(), text);

    caption.setFont(pixelFont(40));
    QCOMPARE(caption.size(), expectedSize(text));

    caption.setProperty("autoSize", false);
    const QSize fixed = caption.size();
    caption.setProperty("text", QStringLiteral("  des composés de l'arsenic"));
    QCOMPARE(caption.size(), fixed);
}
