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
    <name>History</name>
    <message>
        <source>Yesterday %1</source>
        <translation>Hier %1</translation>
    </message>
</context>
<context>
    <name>HistoryActions</name>
    <message>
        <source>Export Liked Tracks</source>
        <translation>Exporter les titres aimés</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Effacer l’historique</translation>
    </message>
    <message>
        <source>Remove every track from the history?</source>
        <translation>Retirer tous les titres de l’historique ?</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Remove the liked tracks too</source>
        <translation>Retirer aussi les titres aimés</translation>
    </message>
    <message>
        <source>Keep History</source>
        <translation>Conserver l’historique</translation>
    </message>
    <message>
        <source>Export Liked Tracks…</source>
        <translation>Exporter les titres aimés…</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <translation>Effacer l’historique…</translation>
    </message>
    <message>
        <source>The liked tracks could not be saved to %1: %2</source>
        <translation>Les titres aimés n’ont pas pu être enregistrés dans %1 : %2</translation>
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
        <translation>%1, aimé</translation>
    </message>
</context>
<context>
    <name>ListenerTools</name>
    <message>
        <source>Copy Title</source>
        <translation>Copier le titre</translation>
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
    <message>
        <source>Like the track on air</source>
        <translation>Aimer le titre à l’antenne</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Aimer</translation>
    </message>
    <message>
        <source>Likes the track on air, or takes the like back</source>
        <translation>Aime le titre à l’antenne, ou retire le « j’aime »</translation>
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
    <name>OnAirLike</name>
    <message>
        <source>Unlike</source>
        <translation>Ne plus aimer</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Aimer</translation>
    </message>
    <message>
        <source>Take the like back</source>
        <translation>Retirer le « j’aime »</translation>
    </message>
    <message>
        <source>Like the track on air</source>
        <translation>Aimer le titre à l’antenne</translation>
    </message>
</context>
<context>
    <name>RecentTracksMenu</name>
    <message>
        <source>Recently Played</source>
        <translation>Écoutés récemment</translation>
    </message>
    <message>
        <source>No tracks yet</source>
        <translation>Aucun titre pour l’instant</translation>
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
        <translation>L’historique ne peut pas être enregistré.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Open in Shop</source>
        <translation>Ouvrir dans la boutique</translation>
    </message>
    <message>
        <source>Recently Played</source>
        <translation>Écoutés récemment</translation>
    </message>
    <message>
        <source>Back to the player</source>
        <translation>Retour au lecteur</translation>
    </message>
    <message>
        <source>Liked Only</source>
        <translation>Aimés seulement</translation>
    </message>
    <message>
        <source>Show only the tracks you liked</source>
        <translation>N’afficher que les titres que vous aimez</translation>
    </message>
    <message>
        <source>Recently played tracks</source>
        <translation>Titres écoutés récemment</translation>
    </message>
    <message>
        <source>Copy artist and title</source>
        <translation>Copier l’artiste et le titre</translation>
    </message>
    <message>
        <source>Open this track&apos;s page in the shop</source>
        <translation>Ouvrir la page de ce titre dans la boutique</translation>
    </message>
    <message>
        <source>Unlike</source>
        <translation>Ne plus aimer</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Aimer</translation>
    </message>
    <message>
        <source>Take the like back</source>
        <translation>Retirer le « j’aime »</translation>
    </message>
    <message>
        <source>Like this track</source>
        <translation>Aimer ce titre</translation>
    </message>
    <message>
        <source>No liked tracks yet.</source>
        <translation>Aucun titre aimé pour l’instant.</translation>
    </message>
    <message>
        <source>No tracks yet. Tracks that play appear here.</source>
        <translation>Aucun titre pour l’instant. Les titres diffusés apparaissent ici.</translation>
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
    <message>
        <source>Recently Played</source>
        <translation>Écoutés récemment</translation>
    </message>
</context>
<context>
    <name>SleepTimerMenu</name>
    <message>
        <source>Sleep Timer</source>
        <translation>Minuterie de sommeil</translation>
    </message>
    <message numerus="yes">
        <source>Sleep Timer (%n min left)</source>
        <translation>
            <numerusform>Minuterie de sommeil (%n min restante)</numerusform>
            <numerusform>Minuterie de sommeil (%n min restantes)</numerusform>
        </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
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
    <message numerus="yes">
        <source>Sleep timer: %n min left</source>
        <translation>
            <numerusform>Minuterie de sommeil : %n min restante</numerusform>
            <numerusform>Minuterie de sommeil : %n min restantes</numerusform>
        </translation>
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
