/*
 * Checks SaveFailureNotice against a fake notification center and captured standard error.
 * Repeated failures to save a setting produce one notification and one error line per run, while
 * each failed Start at Login change is reported separately, with a title that follows which way it
 * was meant to go.
 */
#include "player/SaveFailureNotice.h"

#include "FakeNotificationCenter.h"
#include "tests/support/OutputCapture.h"

#include <QTest>
#include <unistd.h>

class SaveFailureNoticeTest : public QObject
{
    Q_OBJECT

  private slots:
    void aSettingNotSavedIsToldOnceARun();
    void eachFailedStartAtLoginIsTold();
};

void SaveFailureNoticeTest::aSettingNotSavedIsToldOnceARun()
{
    FakeNotificationCenter notifications;
    SaveFailureNotice notice(notifications);
    OutputCapture err(STDERR_FILENO);
    // The volume wheel fails a save with every notch.
    for (int notch = 0; notch < 5; ++notch)
        notice.settingNotSaved(
            QStringLiteral("could not write in /cfg/palmora: Read-only file system"));

    // Five failures produce a single notification and a single error line.
    QCOMPARE(notifications.delivered.size(), 1);
    QCOMPARE(notifications.delivered.first().first, QStringLiteral("Setting not saved"));
    // The notice body is the reason followed by an added sentence.
    QCOMPARE(notifications.delivered.first().second,
             QStringLiteral("could not write in /cfg/palmora: Read-only file system. Palmora "
                            "keeps it until you quit."));
    QCOMPARE(err.lines(), QStringList{"Palmora: could not save a setting: could not write in "
                                      "/cfg/palmora: Read-only file system; it holds until "
                                      "Palmora quits"});
}

void SaveFailureNoticeTest::eachFailedStartAtLoginIsTold()
{
    FakeNotificationCenter notifications;
    SaveFailureNotice notice(notifications);
    OutputCapture err(STDERR_FILENO);
    // true means turning it on; the title wording follows this flag.
    notice.startAtLoginNotChanged(true, QStringLiteral("could not write /a: No space left"));
    notice.startAtLoginNotChanged(false, QStringLiteral("could not remove /a: Permission denied"));

    const QList<QPair<QString, QString>> expected{
        {"Start at Login not turned on", "could not write /a: No space left"},
        {"Start at Login not turned off", "could not remove /a: Permission denied"}};
    QCOMPARE(notifications.delivered, expected);
    // Each Start at Login failure adds its own error line.
    QCOMPARE(err.lines().size(), 2);
}

QTEST_GUILESS_MAIN(SaveFailureNoticeTest)
#include "SaveFailureNoticeTest.moc"
