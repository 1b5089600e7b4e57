/*
 * Checks Volume and the free function steppedVolume against FakeAudioPlayer and FakeUserDefaults.
 * It covers how a request is clamped to 0..1, how the wheel moves a level on a grid of 0.05, how a
 * stored level is read back at construction, and when a change reaches the player, the store and
 * the changed signal. A Volume with nothing stored starts at the registered default of 1.0.
 * Several rows rely on this to show that a request clamped to full is no change.
 */
#include "player/Volume.h"

#include "FakeAudioPlayer.h"
#include "FakeUserDefaults.h"
#include "config/Preferences.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {

const QString kKey = QString::fromLatin1(kVolumeKey);
// A quiet NaN, used both as a stored value and as a request.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The listener's volume: clamping, the wheel's steps, what is stored and restored, and who hears
// of a change.
class VolumeTest : public QObject
{
    Q_OBJECT

  private slots:
    void steps_data();
    void steps();
    void restoresTheStoredVolume_data();
    void restoresTheStoredVolume();
    void setLevel_data();
    void setLevel();
    void wheelStepsAreSavedAndAnnounced();
    void mixerVolumeIsTakenAsItIs();
};

void VolumeTest::steps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("to");

    // A level off the grid first goes to the next grid point in the step's direction, and each
    // further step adds 0.05. So 0.33 up one is 0.35, and 0.33 down two is 0.3 then 0.25.
    QTest::newRow("one up") << 0.5 << 1 << 0.55;
    QTest::newRow("one down") << 0.5 << -1 << 0.45;
    QTest::newRow("three up") << 0.2 << 3 << 0.35;
    QTest::newRow("off the grid, up to the next step") << 0.33 << 1 << 0.35;
    QTest::newRow("off the grid, down to the next step") << 0.33 << -1 << 0.3;
    QTest::newRow("off the grid, two down") << 0.33 << -2 << 0.25;
    // A level within rounding of a grid point counts as on it: 0.35000000001 up is 0.4, not 0.35,
    // and 0.3499999999 down is 0.3.
    QTest::newRow("rounding error stays on its step") << 0.35000000001 << 1 << 0.4;
    QTest::newRow("rounding error below a step") << 0.3499999999 << -1 << 0.3;
    QTest::newRow("full stays full") << 1.0 << 1 << 1.0;
    QTest::newRow("clamped at the top") << 0.9 << 5 << 1.0;
    QTest::newRow("silent stays silent") << 0.0 << -1 << 0.0;
    QTest::newRow("clamped at the bottom") << 0.1 << -10 << 0.0;
    QTest::newRow("up from silent") << 0.0 << 1 << 0.05;
}

void VolumeTest::steps()
{
    QFETCH(double, from);
    QFETCH(int, steps);
    QFETCH(double, to);
    // QCOMPARE compares doubles fuzzily, so results such as 0.35 match despite binary rounding.
    QCOMPARE(steppedVolume(from, steps), to);
}

void VolumeTest::restoresTheStoredVolume_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("level");

    QTest::newRow("nothing stored") << QVariant() << 1.0;
    QTest::newRow("a double") << QVariant(0.25) << 0.25;
    // Text that parses as a number is taken as that number. Text that doesn't, and NaN, fall back
    // to the registered 1.0, while numbers out of range are clamped.
    QTest::newRow("text, as a settings file reads back") << QVariant(QStringLiteral("0.4")) << 0.4;
    QTest::newRow("silent") << QVariant(0.0) << 0.0;
    QTest::newRow("above full") << QVariant(3.0) << 1.0;
    QTest::newRow("negative") << QVariant(-0.5) << 0.0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("loud")) << 1.0;
    QTest::newRow("nan") << QVariant(kNaN) << 1.0;
}

void VolumeTest::restoresTheStoredVolume()
{
    QFETCH(QVariant, stored);
    QFETCH(double, level);

    FakeAudioPlayer player;
    // -1 is no valid level, so the comparison below shows the constructor did set the player.
    player.currentVolume = -1;
    FakeUserDefaults defaults;
    if (stored.isValid())
        defaults.user.insert(kKey, stored);
    const Volume volume(player, defaults);
    // The constructor registers 1.0 as the default, whatever is stored.
    QCOMPARE(defaults.registered.value(kKey), QVariant(1.0));
    QCOMPARE(volume.level(), level);
    QCOMPARE(player.currentVolume, level);
    // Restoring is no change of the listener's: nothing is written back.
    QCOMPARE(defaults.user.value(kKey).toString(), stored.toString());
}

void VolumeTest::setLevel_data()
{
    QTest::addColumn<double>("requested");
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("changes");

    QTest::newRow("within range") << 0.3 << 0.3 << true;
    QTest::newRow("silent") << 0.0 << 0.0 << true;
    // Clamping comes before the comparison with the current level. A fresh Volume is already at
    // 1.0, so 1.7, infinity and NaN leave it there and nothing is emitted or stored. -0.2 clamps
    // to 0.0, which is a real change.
    QTest::newRow("above full") << 1.7 << 1.0 << false;
    QTest::newRow("negative") << -0.2 << 0.0 << true;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0 << false;
    QTest::newRow("not a number") << kNaN << 1.0 << false;
    QTest::newRow("the same") << 1.0 << 1.0 << false;
}

void VolumeTest::setLevel()
{
    QFETCH(double, requested);
    QFETCH(double, level);
    QFETCH(bool, changes);

    FakeAudioPlayer player;
    FakeUserDefaults defaults;
    Volume volume(player, defaults);
    QSignalSpy changed(&volume, &Volume::changed);
    volume.setLevel(requested);
    QCOMPARE(volume.level(), level);
    QCOMPARE(player.currentVolume, level);
    QCOMPARE(changed.size(), changes ? 1 : 0);
    // The store is written only on a change, and it holds the clamped level.
    QCOMPARE(defaults.user.value(kKey), changes ? QVariant(level) : QVariant());
    if (changes)
        QCOMPARE(changed.first().first().toDouble(), level);
}

void VolumeTest::wheelStepsAreSavedAndAnnounced()
{
    FakeAudioPlayer player;
    FakeUserDefaults defaults;
    defaults.user.insert(kKey, 0.12);
    Volume volume(player, defaults);
    QSignalSpy changed(&volume, &Volume::changed);

    // Starting from 0.12, the steps run as follows. Down one snaps to 0.1, and zero steps does
    // nothing. Up two gives 0.2, down twenty clamps to 0.0, and the last step down finds the level
    // already silent.
    volume.stepBy(-1);
    volume.stepBy(0);
    volume.stepBy(2);
    volume.stepBy(-20);
    volume.stepBy(-1);
    QList<double> heard;
    for (const QList<QVariant>& arguments : changed)
        heard << arguments.first().toDouble();
    // No step and a step below silence change nothing, and say nothing.
    QCOMPARE(heard, QList<double>({0.1, 0.2, 0.0}));
    QCOMPARE(player.currentVolume, 0.0);
    QCOMPARE(defaults.user.value(kKey), QVariant(0.0));
}

void VolumeTest::mixerVolumeIsTakenAsItIs()
{
    FakeAudioPlayer player;
    FakeUserDefaults defaults;
    Volume volume(player, defaults);
    QSignalSpy changed(&volume, &Volume::changed);

    player.mixerSets(0.3);
    // A repeat of the same mixer value brings no second changed signal.
    player.mixerSets(0.3);
    // Above full, as a mixer may set it: kept, not cut back at the next start.
    player.mixerSets(1.2);
    QList<double> heard;
    for (const QList<QVariant>& arguments : changed)
        heard << arguments.first().toDouble();
    QCOMPARE(heard, QList<double>({0.3, 1.2}));
    QCOMPARE(volume.level(), 1.2);
    QCOMPARE(defaults.user.value(kKey), QVariant(1.2));
    // Unlike with setLevel, the mixer's 1.2 is kept unclamped in the level, the store and the
    // player.
    QCOMPARE(player.currentVolume, 1.2);
}

QTEST_GUILESS_MAIN(VolumeTest)
#include "VolumeTest.moc"
