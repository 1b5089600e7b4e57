#include "config/Logging.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <array>

// Qt reads QT_LOGGING_RULES once, at start-up, so the case with rules set runs this test again
// in a child process started with them, as a listener would start Palmora.
class LoggingTest : public QObject
{
    Q_OBJECT

  private slots:
    void debugFollowsTheEnvironment();
    void environmentRulesTurnDebugOn();
};

namespace {

// Set in the child: it is to find debug on.
constexpr char kExpectDebug[] = "PALMORA_TEST_EXPECT_DEBUG";

std::array<const QLoggingCategory*, 6> categories()
{
    return {&lcPlayer(), &lcPoller(), &lcDbus(), &lcTray(), &lcUpdate(), &lcAudio()};
}

} // namespace

void LoggingTest::debugFollowsTheEnvironment()
{
    const bool expectDebug = qEnvironmentVariableIsSet(kExpectDebug);
    if (!expectDebug && qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QSKIP("QT_LOGGING_RULES is set in this environment");
    for (const QLoggingCategory* category : categories()) {
        QVERIFY2(QByteArray(category->categoryName()).startsWith("palmora."),
                 category->categoryName());
        QVERIFY2(category->isDebugEnabled() == expectDebug, category->categoryName());
        QVERIFY2(category->isWarningEnabled(), category->categoryName());
        if (!expectDebug)
            QVERIFY2(!category->isInfoEnabled(), category->categoryName());
    }
    // The rule names our categories alone.
    QVERIFY(!QLoggingCategory("qt.core").isDebugEnabled());
}

void LoggingTest::environmentRulesTurnDebugOn()
{
    if (qEnvironmentVariableIsSet(kExpectDebug))
        QSKIP("the child runs the other case only");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("palmora.*.debug=true"));
    environment.insert(QString::fromLatin1(kExpectDebug), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("debugFollowsTheEnvironment")});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardOutput().constData());
}

QTEST_GUILESS_MAIN(LoggingTest)
#include "LoggingTest.moc"
