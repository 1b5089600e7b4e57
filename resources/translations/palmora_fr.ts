<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Appcast</name>
    <message>
        <source>the feed is empty</source>
        <translation>le flux est vide</translation>
    </message>
    <message>
        <source>the feed declares a DTD</source>
        <translation>le flux déclare une DTD</translation>
    </message>
    <message>
        <source>the feed is not an RSS feed</source>
        <translation>le flux n’est pas un flux RSS</translation>
    </message>
    <message>
        <source>the feed is not well-formed XML (line %1: %2)</source>
        <translation>le flux n’est pas du XML bien formé (ligne %1&#xa0;: %2)</translation>
    </message>
    <message>
        <source>the feed ends too early</source>
        <translation>le flux se termine trop tôt</translation>
    </message>
    <message>
        <source>the feed lists no versions</source>
        <translation>le flux n’indique aucune version</translation>
    </message>
</context>
<context>
    <name>AppcastUpdater</name>
    <message>
        <source>the server answered HTTP %1</source>
        <translation>le serveur a répondu avec le code HTTP %1</translation>
    </message>
</context>
<context>
    <name>BoundedGet</name>
    <message>
        <source>the server did not answer in time</source>
        <translation>le serveur n’a pas répondu à temps</translation>
    </message>
    <message>
        <source>the body is larger than %1 bytes</source>
        <translation>la réponse dépasse %1 octets</translation>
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
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Share what is playing</source>
        <translation>Partager le titre en cours de lecture</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Visit the shop</source>
        <translation>Visiter la boutique</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Boutique</translation>
    </message>
    <message>
        <source>The station on air, with play, share and shop buttons</source>
        <translation>La station à l’antenne, avec les boutons lecture, partage et boutique</translation>
    </message>
    <message>
        <source>The station&apos;s logo</source>
        <translation>Le logo de la station</translation>
    </message>
    <message>
        <source>Opens the settings menu</source>
        <translation>Ouvre le menu des paramètres</translation>
    </message>
    <message>
        <source>Title of the track on air</source>
        <translation>Titre du morceau à l’antenne</translation>
    </message>
    <message>
        <source>Artist of the track on air</source>
        <translation>Artiste du morceau à l’antenne</translation>
    </message>
    <message>
        <source>Shown while the track on air is being fetched</source>
        <translation>Affiché pendant la récupération du morceau à l’antenne</translation>
    </message>
    <message>
        <source>Shares the track on air</source>
        <translation>Partage le morceau à l’antenne</translation>
    </message>
    <message>
        <source>Plays or pauses the station</source>
        <translation>Lance la station ou la met en pause</translation>
    </message>
    <message>
        <source>Opens the station&apos;s shop in the web browser</source>
        <translation>Ouvre la boutique de la station dans le navigateur web</translation>
    </message>
</context>
<context>
    <name>MainViewController</name>
    <message>
        <source>Playing. Press to pause the station.</source>
        <translation>Lecture en cours. Appuyez pour mettre la station en pause.</translation>
    </message>
    <message>
        <source>Paused. Press to play the station.</source>
        <translation>En pause. Appuyez pour écouter la station.</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Setting not saved</source>
        <translation>Réglage non enregistré</translation>
    </message>
    <message>
        <source>%1. Palmora keeps it until you quit.</source>
        <translation>%1. Palmora le garde jusqu’à ce que vous le quittiez.</translation>
    </message>
    <message>
        <source>Start at Login not turned on</source>
        <translation>« Lancer à l’ouverture de session » non activé</translation>
    </message>
    <message>
        <source>Start at Login not turned off</source>
        <translation>« Lancer à l’ouverture de session » non désactivé</translation>
    </message>
</context>
<context>
    <name>SettingsMenu</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Quit Palmora</source>
        <translation>Quitter Palmora</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Start at Login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Notify on New Track</source>
        <translation>Notifier à chaque nouveau titre</translation>
    </message>
    <message>
        <source>Quit Palmora</source>
        <translation>Quitter Palmora</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Show Palmora</source>
        <translation>Afficher Palmora</translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message>
        <source>station not found</source>
        <translation>station introuvable</translation>
    </message>
    <message>
        <source>no network</source>
        <translation>aucun réseau</translation>
    </message>
    <message>
        <source>no sound output</source>
        <translation>aucune sortie audio</translation>
    </message>
    <message>
        <source>not an audio stream</source>
        <translation>ce n’est pas un flux audio</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>connexion perdue</translation>
    </message>
    <message>
        <source>Reconnecting: %1</source>
        <translation>Reconnexion&#xa0;: %1</translation>
    </message>
    <message>
        <source>access denied</source>
        <translation>accès refusé</translation>
    </message>
    <message>
        <source>Buffering…</source>
        <translation>Mise en mémoire tampon…</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>%1 Update</source>
        <extracomment>The window&apos;s title; %1 is the application&apos;s name.</extracomment>
        <translation>Mise à jour de %1</translation>
    </message>
    <message>
        <source>You&apos;re up to date!</source>
        <translation>Vous êtes à jour&#xa0;!</translation>
    </message>
    <message>
        <source>%1 %2 is the newest version available.</source>
        <extracomment>%1 is the application&apos;s name, %2 the version running.</extracomment>
        <translation>%1 %2 est la version la plus récente disponible.</translation>
    </message>
    <message>
        <source>A new version of %1 is available!</source>
        <extracomment>%1 is the application&apos;s name.</extracomment>
        <translation>Une nouvelle version de %1 est disponible&#xa0;!</translation>
    </message>
    <message>
        <source>%1 %2 is now available; you have %3.</source>
        <extracomment>%1 is the application&apos;s name, %2 the newest version, %3 the version running.</extracomment>
        <translation>%1 %2 est désormais disponible&#xa0;; vous avez la version %3.</translation>
    </message>
    <message>
        <source>Update check failed</source>
        <translation>La recherche de mises à jour a échoué</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Notes de version</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
</context>
</TS>
