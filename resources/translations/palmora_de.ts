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
    <name>History</name>
    <message>
        <source>Yesterday %1</source>
        <translation>Gestern %1</translation>
    </message>
</context>
<context>
    <name>HistoryActions</name>
    <message>
        <source>Export Liked Tracks</source>
        <translation>Gemochte Titel exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>Remove every track from the history?</source>
        <translation>Alle Titel aus dem Verlauf entfernen?</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Remove the liked tracks too</source>
        <translation>Auch die gemochten Titel entfernen</translation>
    </message>
    <message>
        <source>Keep History</source>
        <translation>Verlauf behalten</translation>
    </message>
    <message>
        <source>Export Liked Tracks…</source>
        <translation>Gemochte Titel exportieren …</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <translation>Verlauf löschen …</translation>
    </message>
    <message>
        <source>The liked tracks could not be saved to %1: %2</source>
        <translation>Die gemochten Titel konnten nicht in %1 gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>HistoryModel</name>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, liked</source>
        <translation>%1, gemocht</translation>
    </message>
</context>
<context>
    <name>ListenerTools</name>
    <message>
        <source>Copy Title</source>
        <translation>Titel kopieren</translation>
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
    <message>
        <source>Like the track on air</source>
        <translation>Den laufenden Titel mögen</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Mögen</translation>
    </message>
    <message>
        <source>Likes the track on air, or takes the like back</source>
        <translation>Mag den laufenden Titel oder nimmt das zurück</translation>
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
    <name>OnAirLike</name>
    <message>
        <source>Unlike</source>
        <translation>Nicht mehr mögen</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Mögen</translation>
    </message>
    <message>
        <source>Take the like back</source>
        <translation>Nicht mehr mögen</translation>
    </message>
    <message>
        <source>Like the track on air</source>
        <translation>Den laufenden Titel mögen</translation>
    </message>
</context>
<context>
    <name>RecentTracksMenu</name>
    <message>
        <source>Recently Played</source>
        <translation>Zuletzt gespielt</translation>
    </message>
    <message>
        <source>No tracks yet</source>
        <translation>Noch keine Titel</translation>
    </message>
    <message>
        <source>%1  (%2)</source>
        <translation>%1  (%2)</translation>
    </message>
</context>
<context>
    <name>RecentlyPlayedView</name>
    <message>
        <source>History cannot be saved.</source>
        <translation>Der Verlauf kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Open in Shop</source>
        <translation>Im Shop öffnen</translation>
    </message>
    <message>
        <source>Recently Played</source>
        <translation>Zuletzt gespielt</translation>
    </message>
    <message>
        <source>Back to the player</source>
        <translation>Zurück zum Player</translation>
    </message>
    <message>
        <source>Liked Only</source>
        <translation>Nur gemochte</translation>
    </message>
    <message>
        <source>Show only the tracks you liked</source>
        <translation>Nur die Titel zeigen, die Sie mögen</translation>
    </message>
    <message>
        <source>Recently played tracks</source>
        <translation>Zuletzt gespielte Titel</translation>
    </message>
    <message>
        <source>Copy artist and title</source>
        <translation>Interpret und Titel kopieren</translation>
    </message>
    <message>
        <source>Open this track&apos;s page in the shop</source>
        <translation>Die Seite dieses Titels im Shop öffnen</translation>
    </message>
    <message>
        <source>Unlike</source>
        <translation>Nicht mehr mögen</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Mögen</translation>
    </message>
    <message>
        <source>Take the like back</source>
        <translation>Nicht mehr mögen</translation>
    </message>
    <message>
        <source>Like this track</source>
        <translation>Diesen Titel mögen</translation>
    </message>
    <message>
        <source>No liked tracks yet.</source>
        <translation>Noch keine gemochten Titel.</translation>
    </message>
    <message>
        <source>No tracks yet. Tracks that play appear here.</source>
        <translation>Noch keine Titel. Gespielte Titel erscheinen hier.</translation>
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
    <message>
        <source>Recently Played</source>
        <translation>Zuletzt gespielt</translation>
    </message>
</context>
<context>
    <name>SleepTimerMenu</name>
    <message>
        <source>Sleep Timer</source>
        <translation>Schlaftimer</translation>
    </message>
    <message numerus="yes">
        <source>Sleep Timer (%n min left)</source>
        <translation>
            <numerusform>Schlaftimer (noch %n Min.)</numerusform>
            <numerusform>Schlaftimer (noch %n Min.)</numerusform>
        </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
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
    <message numerus="yes">
        <source>Sleep timer: %n min left</source>
        <translation>
            <numerusform>Schlaftimer: noch %n Min.</numerusform>
            <numerusform>Schlaftimer: noch %n Min.</numerusform>
        </translation>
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
