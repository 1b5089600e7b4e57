#include "platform/qt/SettingsUserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class UserDefaultsTest : public QObject
{
    Q_OBJECT

  private slots:
    void registeredValueIsSeen();
    void userValueWins();
    void registeredValuesAreNeverWritten();
    void readsTheXdgConfigDirectory();

  private:
    QTemporaryDir m_dir;
};

void UserDefaultsTest::registeredValueIsSeen()
{
    SettingsUserDefaults defaults(m_dir.filePath(QStringLiteral("seen.conf")));
    QVERIFY(!defaults.value(QStringLiteral("k")).isValid());
    defaults.registerDefaults({{QStringLiteral("k"), true}});
    QCOMPARE(defaults.boolValue(QStringLiteral("k")), true);
}

void UserDefaultsTest::userValueWins()
{
    const QString file = m_dir.filePath(QStringLiteral("wins.conf"));
    {
        SettingsUserDefaults earlierRun(file);
        earlierRun.setValue(QStringLiteral("k"), false);
    }
    SettingsUserDefaults defaults(file);
    defaults.registerDefaults({{QStringLiteral("k"), true}});
    QCOMPARE(defaults.boolValue(QStringLiteral("k")), false);
}

void UserDefaultsTest::registeredValuesAreNeverWritten()
{
    const QString file = m_dir.filePath(QStringLiteral("unwritten.conf"));
    {
        SettingsUserDefaults defaults(file);
        defaults.registerDefaults({{QStringLiteral("k"), true}});
        defaults.setValue(QStringLiteral("other"), 1);
    }
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray text = stored.readAll();
    QVERIFY(text.contains("other"));
    QVERIFY(!text.contains("k="));
}

void UserDefaultsTest::readsTheXdgConfigDirectory()
{
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg")).toUtf8());
    {
        SettingsUserDefaults defaults;
        defaults.setValue(QStringLiteral("k"), 7);
    }
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("xdg/palmora/palmora.conf"))));
}

QTEST_GUILESS_MAIN(UserDefaultsTest)
#include "UserDefaultsTest.moc"
