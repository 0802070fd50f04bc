#include "platform/Accessibility.h"

#include "platform/Form.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>

namespace platform {

namespace {

bool shows(QAccessibleInterface* accessible)
{
    return accessible != nullptr && !accessible->state().invisible;
}

// The children of an interface that show, in their order.
template <class Base>
class ShownChildren : public Base {
public:
    using Base::Base;

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> children = shownChildren();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(shownChildren().indexOf(child));
    }

private:
    QList<QAccessibleInterface*> shownChildren() const
    {
        QList<QAccessibleInterface*> children;
        for (int index = 0; index < Base::childCount(); ++index) {
            if (QAccessibleInterface* child = Base::child(index); shows(child))
                children.append(child);
        }
        return children;
    }
};

// A screen: a window, which screen readers announce as it becomes active.
class ScreenAccessible : public ShownChildren<QAccessibleWidget> {
public:
    explicit ScreenAccessible(QWidget* screen) : ShownChildren(screen, QAccessible::Window) {}

    QString text(QAccessible::Text kind) const override
    {
        // Leading spaces only move the title along its bar.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle().trimmed();
        return QAccessibleWidget::text(kind);
    }
};

// The application: only its windows that show. A hidden screen is not there
// for the person, nor are the controls with a native window of their own
// that Qt would list beside the screens.
class ApplicationAccessible : public ShownChildren<QAccessibleApplication> {
public:
    ApplicationAccessible() = default;
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1StringView(Form::staticMetaObject.className()) && object->isWidgetType())
        return new ScreenAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1StringView("QApplication") && object == qApp)
        return new ApplicationAccessible;
    return nullptr;
}

} // namespace

void InstallScreenAccessibility()
{
    // Qt's accessibility cache owns the interfaces.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace platform
