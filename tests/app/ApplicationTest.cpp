/*
 * Checks how the Application object handles an exception that escapes an event handler, and that a
 * value stored in the user's settings file wins over the one registered at launch. Each exception
 * test installs its own crash-on-exceptions predicate and terminate hook through
 * setCrashOnExceptions and setTerminate, then makes a Thrower throw from an event. With the
 * predicate true the hook must run inside the catch, where the exception is still current; with it
 * false one line goes to standard error and the event loop keeps running.
 */
#include "app/Application.h"

#include "ShellFixture.h"
#include "app/CrashOnExceptions.h"
#include "platform/qt/SettingsUserDefaults.h"
#include "tests/support/OutputCapture.h"

#include <QEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// Throws from its event handler, as a faulty slot or handler would.
class Thrower : public QObject
{
  protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("boom in a handler");
        return QObject::event(event);
    }
};

// Valid only because main constructs an Application before any test runs; the cast is unchecked.
Application* theApplication()
{
    return static_cast<Application*>(QCoreApplication::instance());
}

} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT

  private slots:
    void crashOnExceptionsTerminatesInsideTheCatch();
    void otherwiseOneLineIsLoggedAndTheEventLoopGoesOn();
    void userValueWinsOverTheRegisteredOne_data();
    void userValueWinsOverTheRegisteredOne();
};

void ApplicationTest::crashOnExceptionsTerminatesInsideTheCatch()
{
    QString seen;
    int terminations = 0;
    theApplication()->setCrashOnExceptions([] { return true; });
    // The hook counts its calls and rethrows the current exception to read the message, which it
    // can only do while that exception is still being handled.
    theApplication()->setTerminate([&] {
        ++terminations;
        // The crash reporter's terminate handler reads the exception from here.
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& exception) {
            seen = QString::fromUtf8(exception.what());
        }
    });
    Thrower thrower;
    QEvent event(QEvent::User);
    // sendEvent delivers synchronously, so the throw and the terminate hook both happen before
    // this call returns.
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(terminations, 1);
    QCOMPARE(seen, QStringLiteral("boom in a handler"));
}

void ApplicationTest::otherwiseOneLineIsLoggedAndTheEventLoopGoesOn()
{
    int terminations = 0;
    theApplication()->setCrashOnExceptions([] { return false; });
    theApplication()->setTerminate([&] { ++terminations; });
    Thrower thrower;
    QString logged;
    {
        OutputCapture capture(STDERR_FILENO);
        // postEvent queues the throwing event; QTRY_VERIFY then spins the event loop until the
        // zero-delay timer's slot runs, which shows dispatching continued after the throw.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        bool later = false;
        QTimer::singleShot(0, &thrower, [&later] { later = true; });
        QTRY_VERIFY(later);
        // Read inside the block, while the capture still exists.
        logged = capture.text();
    }
    QCOMPARE(terminations, 0);
    QCOMPARE(
        logged,
        QStringLiteral("palmora: ignored an exception from an event handler: boom in a handler\n"));
}

void ApplicationTest::userValueWinsOverTheRegisteredOne_data()
{
    QTest::addColumn<QVariant>("userValue");
    QTest::addColumn<bool>("expected");
    // With no user value written, the settings read must return the true registered at launch.
    QTest::newRow("not set: the registered true") << QVariant() << true;
    QTest::newRow("user false wins") << QVariant(false) << false;
    QTest::newRow("user true") << QVariant(true) << true;
}

void ApplicationTest::userValueWinsOverTheRegisteredOne()
{
    QFETCH(QVariant, userValue);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("palmora.conf"));
    if (userValue.isValid())
        SettingsUserDefaults(file).setValue(QString::fromLatin1(kCrashOnExceptionsKey), userValue);

    SettingsUserDefaults defaults(file);
    ShellFixture shell;
    // The launch registers the default on the real defaults, as the composition root wires them.
    AppDelegate delegate({defaults, shell.reporter,
                          [] { return std::make_unique<FakeStatusItem>(); },
                          [&shell]() -> Popover& { return shell.popover; },
                          [&shell] { return shell.instantiateController(); },
                          [](MediaKeyDelegate*) { return std::unique_ptr<MediaKeyTap>(); }});
    delegate.applicationDidFinishLaunching();
    // crashOnExceptions reads the effective value from the same defaults the launch registered
    // into.
    QCOMPARE(crashOnExceptions(defaults), expected);
}

int main(int argc, char** argv)
{
    // The test runs inside the real application object, so notify() is the one under test.
    Application application(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
