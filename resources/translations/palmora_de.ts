<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Appcast</name>
    <message>
        <source>the feed is empty</source>
        <translation>der Feed ist leer</translation>
    </message>
    <message>
        <source>the feed declares a DTD</source>
        <translation>der Feed deklariert eine DTD</translation>
    </message>
    <message>
        <source>the feed is not an RSS feed</source>
        <translation>der Feed ist kein RSS-Feed</translation>
    </message>
    <message>
        <source>the feed is not well-formed XML (line %1: %2)</source>
        <translation>der Feed ist kein wohlgeformtes XML (Zeile %1: %2)</translation>
    </message>
    <message>
        <source>the feed ends too early</source>
        <translation>der Feed endet zu früh</translation>
    </message>
    <message>
        <source>the feed lists no versions</source>
        <translation>der Feed nennt keine Versionen</translation>
    </message>
</context>
<context>
    <name>AppcastUpdater</name>
    <message>
        <source>the server answered HTTP %1</source>
        <translation>der Server antwortete mit HTTP-Status %1</translation>
    </message>
</context>
<context>
    <name>BoundedGet</name>
    <message>
        <source>the server did not answer in time</source>
        <translation>der Server hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the body is larger than %1 bytes</source>
        <translation>die Antwort ist größer als %1 Bytes</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Palmora</source>
        <translation>Palmora</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Share what is playing</source>
        <translation>Teilen, was gerade läuft</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Wiedergeben oder pausieren</translation>
    </message>
    <message>
        <source>Visit the shop</source>
        <translation>Shop besuchen</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>The station on air, with play, share and shop buttons</source>
        <translation>Der laufende Sender, mit Knöpfen für Wiedergabe, Teilen und Shop</translation>
    </message>
    <message>
        <source>The station&apos;s logo</source>
        <translation>Das Logo des Senders</translation>
    </message>
    <message>
        <source>Opens the settings menu</source>
        <translation>Öffnet das Einstellungsmenü</translation>
    </message>
    <message>
        <source>Title of the track on air</source>
        <translation>Titel des laufenden Stücks</translation>
    </message>
    <message>
        <source>Artist of the track on air</source>
        <translation>Interpret des laufenden Stücks</translation>
    </message>
    <message>
        <source>Shown while the track on air is being fetched</source>
        <translation>Wird angezeigt, während das laufende Stück abgerufen wird</translation>
    </message>
    <message>
        <source>Shares the track on air</source>
        <translation>Teilt das laufende Stück</translation>
    </message>
    <message>
        <source>Plays or pauses the station</source>
        <translation>Spielt den Sender ab oder pausiert ihn</translation>
    </message>
    <message>
        <source>Opens the station&apos;s shop in the web browser</source>
        <translation>Öffnet den Shop des Senders im Webbrowser</translation>
    </message>
</context>
<context>
    <name>MainViewController</name>
    <message>
        <source>Playing. Press to pause the station.</source>
        <translation>Wiedergabe läuft. Drücken, um den Sender zu pausieren.</translation>
    </message>
    <message>
        <source>Paused. Press to play the station.</source>
        <translation>Pausiert. Drücken, um den Sender abzuspielen.</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Setting not saved</source>
        <translation>Einstellung nicht gespeichert</translation>
    </message>
    <message>
        <source>%1. Palmora keeps it until you quit.</source>
        <translation>%1. Palmora behält sie, bis Sie es beenden.</translation>
    </message>
    <message>
        <source>Start at Login not turned on</source>
        <translation>„Bei Anmeldung starten“ nicht eingeschaltet</translation>
    </message>
    <message>
        <source>Start at Login not turned off</source>
        <translation>„Bei Anmeldung starten“ nicht ausgeschaltet</translation>
    </message>
</context>
<context>
    <name>SettingsMenu</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Quit Palmora</source>
        <translation>Palmora beenden</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Start at Login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
    <message>
        <source>Notify on New Track</source>
        <translation>Bei neuem Titel benachrichtigen</translation>
    </message>
    <message>
        <source>Quit Palmora</source>
        <translation>Palmora beenden</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergeben</translation>
    </message>
    <message>
        <source>Show Palmora</source>
        <translation>Palmora anzeigen</translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message>
        <source>station not found</source>
        <translation>Sender nicht gefunden</translation>
    </message>
    <message>
        <source>no network</source>
        <translation>kein Netzwerk</translation>
    </message>
    <message>
        <source>no sound output</source>
        <translation>keine Audioausgabe</translation>
    </message>
    <message>
        <source>not an audio stream</source>
        <translation>kein Audiostream</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>Verbindung unterbrochen</translation>
    </message>
    <message>
        <source>Reconnecting: %1</source>
        <translation>Verbindung wird wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>access denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Buffering…</source>
        <translation>Puffern…</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>%1 Update</source>
        <extracomment>The window&apos;s title; %1 is the application&apos;s name.</extracomment>
        <translation>%1-Update</translation>
    </message>
    <message>
        <source>You&apos;re up to date!</source>
        <translation>Sie sind auf dem neuesten Stand!</translation>
    </message>
    <message>
        <source>%1 %2 is the newest version available.</source>
        <extracomment>%1 is the application&apos;s name, %2 the version running.</extracomment>
        <translation>%1 %2 ist die neueste verfügbare Version.</translation>
    </message>
    <message>
        <source>A new version of %1 is available!</source>
        <extracomment>%1 is the application&apos;s name.</extracomment>
        <translation>Eine neue Version von %1 ist verfügbar!</translation>
    </message>
    <message>
        <source>%1 %2 is now available; you have %3.</source>
        <extracomment>%1 is the application&apos;s name, %2 the newest version, %3 the version running.</extracomment>
        <translation>%1 %2 ist jetzt verfügbar; installiert ist %3.</translation>
    </message>
    <message>
        <source>Update check failed</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
</context>
</TS>
