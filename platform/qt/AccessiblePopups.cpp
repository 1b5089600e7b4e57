#include "platform/qt/AccessiblePopups.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// Set on a window that the tree should list even though it is a popup.
constexpr char kExposedProperty[] = "palmoraAccessiblePopup";

bool exposed(QObject* object)
{
    return object && object->isWidgetType() && object->property(kExposedProperty).toBool();
}

// The application's children as Qt lists them (windows, not popups), plus the exposed popups.
QObjectList exposedTopLevels()
{
    QObjectList list;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Desktop)
            continue;
        QAccessibleInterface* root = window->accessibleRoot();
        QObject* object = root ? root->object() : nullptr;
        if (!object)
            continue;
        if (window->type() != Qt::Popup || exposed(object))
            list.append(object);
    }
    return list;
}

class ApplicationWithPopups : public QAccessibleApplication
{
  public:
    int childCount() const override { return static_cast<int>(exposedTopLevels().size()); }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(exposedTopLevels().indexOf(child->object())) : -1;
    }

    QAccessibleInterface* child(int index) const override
    {
        const QObjectList list = exposedTopLevels();
        return index >= 0 && index < list.size()
                   ? QAccessible::queryAccessibleInterface(list[index])
                   : nullptr;
    }
};

// Qt asks the factories first, for every object, before making an interface of its own. The
// application lists the exposed popups; each of those is a window (Qt would call a plain
// widget's window a filler).
QAccessibleInterface* factory(const QString& /*className*/, QObject* object)
{
    if (object && object == QCoreApplication::instance())
        return new ApplicationWithPopups();
    if (exposed(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void exposeToAssistiveTechnology(QWidget* window)
{
    // Once per process, before the bridge first asks for the application (it keeps the answer).
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kExposedProperty, true);
}
