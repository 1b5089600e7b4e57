#pragma once

#include "platform/StatusItem.h"

#include <QIcon>
#include <QRect>

class QMenu;

// A tray item whose button the test makes present or absent, or brings later (appear());
// click() is the user's click, with the point the host gives.
class FakeStatusItem : public StatusItem
{
  public:
    using StatusItem::StatusItem;

    bool hasButton() const override { return button; }
    void setImage(const QIcon& icon) override
    {
        image = icon;
        ++imageSets;
    }
    QRect buttonGeometry() const override { return geometry; }
    void setContextMenu(QMenu* menu) override { contextMenu = menu; }
    void setToolTip(const QString& text) override { toolTip = text; }
    bool clickMayOpenMenu() const override { return mayOpenMenu; }

    void click(const QPoint& hostPoint = {}) { emit clicked(hostPoint); }
    void middleClick() { emit secondaryClicked(); }
    void openMenu() { emit menuOpened(); }
    // A tray host arrived after launch.
    void appear()
    {
        button = true;
        emit buttonAppeared();
    }
    // The host showed whether its click may open the menu.
    void learnClickOpensMenu(bool opens)
    {
        mayOpenMenu = opens;
        emit clickMayOpenMenuChanged(opens);
    }

    bool button = true;
    bool mayOpenMenu = false;
    QRect geometry{100, 0, 24, 24};
    QIcon image;
    int imageSets = 0;
    QMenu* contextMenu = nullptr;
    QString toolTip;
};
