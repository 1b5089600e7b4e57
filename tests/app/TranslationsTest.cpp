/*
 * Translations::install returns the chosen language code. Its translation stays in effect only
 * while the Translations object exists, so each test scopes that object around what it builds. The
 * table shows how the choice is made: a region falls back to its bare language, and untranslated
 * languages are passed over. English, or no usable language, yields an empty code and the source
 * texts.
 */
#include "app/Translations.h"

#include "ShellFixture.h"
#include "platform/update/UpdateDialog.h"
#include "player/MainViewController.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <memory>

// The listener's languages choose the translation, and the screen built from the real layout,
// its settings menu and the update dialog then speak it.
class TranslationsTest : public QObject
{
    Q_OBJECT

  private slots:
    void choosesTheFirstTranslatedLanguage_data();
    void choosesTheFirstTranslatedLanguage();
    void theScreenSpeaksGerman();
};

void TranslationsTest::choosesTheFirstTranslatedLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("quit"); // what "Quit Palmora" becomes

    QTest::newRow("German") << QStringList{"de"} << "de"
                            << "Palmora beenden";
    QTest::newRow("German of Austria") << QStringList{"de-AT", "de"} << "de"
                                       << "Palmora beenden";
    QTest::newRow("French of Canada") << QStringList{"fr-CA", "en-CA"} << "fr"
                                      << "Quitter Palmora";
    QTest::newRow("Spanish after an untranslated language") << QStringList{"it-IT", "es"} << "es"
                                                            << "Salir de Palmora";
    // English is met first and stops the search, so German further down is never used: the code is
    // empty and the texts stay in the source language.
    QTest::newRow("English ranked above German") << QStringList{"en-GB", "de"} << ""
                                                 << "Quit Palmora";
    QTest::newRow("no translated language") << QStringList{"it", "pt-BR"} << ""
                                            << "Quit Palmora";
    QTest::newRow("the C locale") << QStringList{"C"} << ""
                                  << "Quit Palmora";
    QTest::newRow("none") << QStringList{} << ""
                          << "Quit Palmora";
}

void TranslationsTest::choosesTheFirstTranslatedLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, chosen);
    QFETCH(QString, quit);

    {
        // The inner block ends the object's life before the last comparison.
        Translations translations;
        QCOMPARE(translations.install(uiLanguages), chosen);
        QCOMPARE(QCoreApplication::translate("SettingsMenu", "Quit Palmora"), quit);
    }
    // Gone with the object, for whatever is built afterwards.
    QCOMPARE(QCoreApplication::translate("SettingsMenu", "Quit Palmora"),
             QStringLiteral("Quit Palmora"));
}

void TranslationsTest::theScreenSpeaksGerman()
{
    Translations translations;
    // Installed before the fixture and screen exist, so their texts are translated as they are
    // built. It is declared first, so it outlives them.
    QCOMPARE(translations.install({"de-DE"}), QStringLiteral("de"));

    ShellFixture shell;
    const std::unique_ptr<MainViewController> controller = shell.instantiateController();
    QWidget* view = controller->view();

    QStringList items;
    for (const QAction* item : controller->outlets().settingsBtn->menu()->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(items,
             (QStringList{
                 {}, "-", "Zuletzt gespielt", "-", "Nach Updates suchen", "-", "Palmora beenden"}));
    QCOMPARE(controller->outlets().settingsBtn->toolTip(), QStringLiteral("Einstellungen"));
    const auto* share = view->findChild<QToolButton*>(QStringLiteral("shareBtn"));
    QVERIFY(share);
    QCOMPARE(share->toolTip(), QStringLiteral("Teilen, was gerade läuft"));

    std::unique_ptr<QMessageBox> dialog(makeUpdateDialog(
        UpdateCheckResult{UpdateCheckResult::Kind::Failed, "1.2", {}, "x"}, [](const QUrl&) {}));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Palmora-Update"));
    QCOMPARE(dialog->text(), QStringLiteral("Die Suche nach Updates ist fehlgeschlagen"));

    // Qt's own texts come along where Qt's translations are installed (a separate package).
    const QString qtGerman =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
    if (QFileInfo::exists(qtGerman))
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Abbrechen"));
}

QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
