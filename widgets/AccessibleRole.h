#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1StringView>

namespace widgets {

// Makes Qt's accessibility report every widget of class Widget with the
// given role, and with its accessibleName as its name, to screen readers.
// Without it a plain QWidget subclass is reported as an unnamed client area.
// Called from Widget's constructor; only the first call registers.
template <class Widget, QAccessible::Role role>
void ReportAccessibleRole()
{
    static const bool registered = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className != QLatin1StringView(Widget::staticMetaObject.className()) || !object->isWidgetType())
                return nullptr;
            // Qt's accessibility cache owns the interface.
            return new QAccessibleWidget(static_cast<QWidget*>(object), role);
        });
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace widgets
