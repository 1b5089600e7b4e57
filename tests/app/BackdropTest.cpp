/*
 * Checks the white backdrop that the popover view puts under itself in whatever window holds it,
 * and the single popover for the process. makeView gives a fixed-size view with a label; tests
 * show it through a WindowPopover or reparent it into a plain QWidget, then look at that parent's
 * direct children. The backdrop must be the lowest child, cover the parent's whole rectangle,
 * paint white and follow the window's size. Each time the view enters a parent one more backdrop
 * goes under the others, while leaving a parent adds none.
 */
#include "app/PalmoraBackgroundView.h"
#include "app/PalmoraPopover.h"
#include "app/ThePopover.h"
#include "platform/qt/WindowPopover.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Direct children only, so the view's own label never counts as a child of the frame.
QList<QWidget*> childWidgets(QWidget* parent)
{
    return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// The bottom-most child widget, in Qt's stacking order (first child is lowest).
QWidget* bottomChild(QWidget* parent)
{
    const QList<QWidget*> children = childWidgets(parent);
    return children.isEmpty() ? nullptr : children.first();
}

int backdropCount(QWidget* parent)
{
    int count = 0;
    for (QWidget* child : childWidgets(parent))
        count += dynamic_cast<PalmoraBackgroundView*>(child) ? 1 : 0;
    return count;
}

// A view as the layout makes it: with something of its own to show.
PalmoraPopover* makeView()
{
    auto* view = new PalmoraPopover();
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(new QLabel(QStringLiteral("PALMORA"), view));
    // The fixed size is what the window takes on; the size test later changes it and waits for the
    // window to follow.
    view->setFixedSize(300, 200);
    return view;
}

} // namespace

class BackdropTest : public QObject
{
    Q_OBJECT

  private slots:
    void firstShowPutsAWhiteBackdropUnderEverything();
    void backdropFollowsTheWindowSize();
    void eachArrivalInstallsOneMore();
    void leavingTheWindowInstallsNothing();
    void onePopoverForTheProcess();
};

void BackdropTest::firstShowPutsAWhiteBackdropUnderEverything()
{
    WindowPopover popover;
    PalmoraPopover* view = makeView();
    popover.setContent(view);
    // An anchor with no host point and a small icon rectangle is enough to place and show the
    // window.
    popover.showRelativeTo({{}, QRect(100, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));

    QWidget* frame = popover.window();
    auto* backdrop = dynamic_cast<PalmoraBackgroundView*>(bottomChild(frame));
    QVERIFY(backdrop);
    QCOMPARE(backdropCount(frame), 1);
    QCOMPARE(backdrop->geometry(), frame->rect());
    // A later place in the child list means higher in the stacking order, so the view lies above
    // its backdrop.
    QVERIFY(childWidgets(frame).indexOf(view) > childWidgets(frame).indexOf(backdrop));
    QVERIFY(backdrop->isVisible());

    // Every pixel white, whatever part is asked for.
    const QImage painted = backdrop->grab(QRect(10, 10, 5, 5)).toImage();
    const QImage whole = backdrop->grab().toImage();
    QCOMPARE(painted.pixelColor(2, 2), QColor(Qt::white));
    QCOMPARE(whole.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(whole.pixelColor(whole.width() - 1, whole.height() - 1), QColor(Qt::white));
}

void BackdropTest::backdropFollowsTheWindowSize()
{
    WindowPopover popover;
    PalmoraPopover* view = makeView();
    popover.setContent(view);
    popover.showRelativeTo({{}, QRect(100, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));

    view->setFixedSize(340, 260);
    // QTRY_COMPARE waits until the resize reaches the window before the backdrop's rectangle is
    // checked against it.
    QTRY_COMPARE(popover.window()->size(), QSize(340, 260));
    QCOMPARE(bottomChild(popover.window())->geometry(), QRect(0, 0, 340, 260));
}

void BackdropTest::eachArrivalInstallsOneMore()
{
    QWidget frame;
    frame.resize(320, 220);
    PalmoraPopover* view = makeView();
    view->setParent(&frame);
    frame.show();
    QWidget* first = bottomChild(&frame);
    QCOMPARE(backdropCount(&frame), 1);

    // Leaving and coming back counts as a second arrival; the first backdrop is not taken away.
    view->setParent(nullptr);
    view->setParent(&frame);
    QCOMPARE(backdropCount(&frame), 2);
    QWidget* second = bottomChild(&frame);
    QVERIFY(second != first);
    QVERIFY(dynamic_cast<PalmoraBackgroundView*>(second));
    // The earlier one stays where it was: just above the new one.
    QCOMPARE(childWidgets(&frame).value(1), first);
    QCOMPARE(second->geometry(), frame.rect());
}

void BackdropTest::leavingTheWindowInstallsNothing()
{
    QWidget frame;
    PalmoraPopover* view = makeView();
    view->setParent(&frame);
    // Leaving puts nothing into the view itself and leaves the frame's backdrop in place.
    view->setParent(nullptr);
    QCOMPARE(childWidgets(view).size(), 1); // its label only
    QCOMPARE(backdropCount(&frame), 1);
    // The view no longer has a parent, so the frame would not delete it.
    delete view;
}

void BackdropTest::onePopoverForTheProcess()
{
    // thePopover returns the same object on every call, and that object starts hidden.
    Popover& first = thePopover();
    Popover& again = thePopover();
    QCOMPARE(&first, &again);
    QVERIFY(!first.isShown());
}

QTEST_MAIN(BackdropTest)
#include "BackdropTest.moc"
