#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1StringView>

namespace widgets {

// A widget that only decorates: it reports itself invisible, so that
// screen readers, and the screens' own lists of what they hold, leave it out.
class DecorationAccessible : public QAccessibleWidget {
public:
    DecorationAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

namespace detail {

// Makes Qt's accessibility report every widget of class Widget through an
// Interface with the given role. Only the first call registers.
template <class Widget, class Interface, QAccessible::Role role>
void InstallInterface()
{
    static const bool registered = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className != QLatin1StringView(Widget::staticMetaObject.className()) || !object->isWidgetType())
                return nullptr;
            // Qt's accessibility cache owns the interface.
            return new Interface(static_cast<QWidget*>(object), role);
        });
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace detail

// Makes Qt's accessibility report every widget of class Widget with the
// given role, and with its accessibleName as its name, to screen readers.
// Without it a plain QWidget subclass is reported as an unnamed client area.
// Called from Widget's constructor.
template <class Widget, QAccessible::Role role>
void ReportAccessibleRole()
{
    detail::InstallInterface<Widget, QAccessibleWidget, role>();
}

// Makes Qt's accessibility report every widget of class Widget as a
// decoration, which screen readers do not read. Called from Widget's
// constructor.
template <class Widget>
void ReportDecoration()
{
    detail::InstallInterface<Widget, DecorationAccessible, QAccessible::Graphic>();
}

} // namespace widgets
