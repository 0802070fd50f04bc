#include "accessibility/Accessibility.h"


#include <QAbstractButton>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QKeySequence>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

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

// A sentence of what a screen says: its text without the spaces that move
// it along, ended by a stop unless it ends with its own punctuation.
QString sentence(const QString& text)
{
    QString said = text.simplified();
    if (!said.isEmpty() && !QStringLiteral(".:;,!?").contains(said.back()))
        said += QLatin1Char('.');
    return said;
}

// A screen: a window, which screen readers announce as it becomes active,
// with its description: what the screen says.
class ScreenAccessible : public ShownChildren<QAccessibleWidget> {
public:
    explicit ScreenAccessible(QWidget* screen) : ShownChildren(screen, QAccessible::Window) {}

    QString text(QAccessible::Text kind) const override
    {
        // Leading spaces only move the title along its bar.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle().trimmed();
        if (kind == QAccessible::Description)
            return said();
        return QAccessibleWidget::text(kind);
    }

private:
    // Screen readers read a window's description as it becomes active, and
    // not the texts it holds: the screen's question or message in reading
    // order (without the captions whose form marks them spokenOnOpening
    // false, such as the clock), what the screen itself adds (such as the
    // canister it shows), then the keys of the buttons that the Tab key does
    // not reach.
    QString said() const
    {
        QWidget* screen = widget();
        std::vector<std::pair<QPoint, QString>> captions;
        for (QWidget* control : screen->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(screen) || control->property("spokenOnOpening") == QVariant(false))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            if (shows(accessible) && accessible->role() == QAccessible::StaticText)
                captions.emplace_back(control->mapTo(screen, QPoint()), accessible->text(QAccessible::Name));
        }
        std::stable_sort(captions.begin(), captions.end(), [](const auto& one, const auto& other) {
            return std::pair(one.first.y(), one.first.x()) < std::pair(other.first.y(), other.first.x());
        });
        QStringList said;
        for (const auto& [place, caption] : captions)
            said << sentence(caption);
        said << sentence(screen->accessibleDescription());
        for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            if (!key.isEmpty() && !(button->focusPolicy() & Qt::TabFocus) && button->isVisibleTo(screen)) {
                said << QStringLiteral("Touche %1 : %2.")
                            .arg(key.toString(QKeySequence::NativeText),
                                 QString(button->text()).remove(QLatin1Char('&')).simplified());
            }
        }
        said.removeAll(QString());
        return said.join(QLatin1Char(' '));
    }
};

// The application: only its windows that show. A hidden screen is not there
// for the person, nor are the controls with a native window of their own
// that Qt would list beside the screens.
class ApplicationAccessible : public ShownChildren<QAccessibleApplication> {
public:
    ApplicationAccessible() = default;
};

// The class of the program's screens.
const QMetaObject* g_screenClass = nullptr;

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1StringView(g_screenClass->className()) && object->isWidgetType())
        return new ScreenAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1StringView("QApplication") && object == qApp)
        return new ApplicationAccessible;
    return nullptr;
}

} // namespace

void InstallScreenAccessibility(const QMetaObject& screenClass)
{
    g_screenClass = &screenClass;
    // Qt's accessibility cache owns the interfaces.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed)
}

void SetSpokenDescription(QWidget* control, const QString& description)
{
    if (control->accessibleDescription() == description)
        return;
    control->setAccessibleDescription(description);
    // Qt's own connection to the accessibility bus, so that the event comes
    // from the application that holds the control.
    const QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!QAccessible::isActive() || !bus.isConnected() || accessible == nullptr)
        return;
    const QString objects = QStringLiteral("/org/a11y/atspi/accessible/");
    QDBusMessage changed = QDBusMessage::createSignal(objects + QString::number(QAccessible::uniqueId(accessible)),
                                                      QStringLiteral("org.a11y.atspi.Event.Object"),
                                                      QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(objects + QStringLiteral("root"));
    application.endStructure();
    changed << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(description))
            << QVariant::fromValue(application);
    bus.send(changed);
}

} // namespace platform
