<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Appcast</name>
    <message>
        <source>the feed is empty</source>
        <translation>la fuente está vacía</translation>
    </message>
    <message>
        <source>the feed declares a DTD</source>
        <translation>la fuente declara una DTD</translation>
    </message>
    <message>
        <source>the feed is not an RSS feed</source>
        <translation>la fuente no es una fuente RSS</translation>
    </message>
    <message>
        <source>the feed is not well-formed XML (line %1: %2)</source>
        <translation>la fuente no es XML bien formado (línea %1: %2)</translation>
    </message>
    <message>
        <source>the feed ends too early</source>
        <translation>la fuente termina antes de tiempo</translation>
    </message>
    <message>
        <source>the feed lists no versions</source>
        <translation>la fuente no indica ninguna versión</translation>
    </message>
</context>
<context>
    <name>AppcastUpdater</name>
    <message>
        <source>the server answered HTTP %1</source>
        <translation>el servidor respondió con el código HTTP %1</translation>
    </message>
</context>
<context>
    <name>BoundedGet</name>
    <message>
        <source>the server did not answer in time</source>
        <translation>el servidor no respondió a tiempo</translation>
    </message>
    <message>
        <source>the body is larger than %1 bytes</source>
        <translation>la respuesta supera los %1 bytes</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Yesterday %1</source>
        <translation>Ayer %1</translation>
    </message>
</context>
<context>
    <name>HistoryActions</name>
    <message>
        <source>Export Liked Tracks</source>
        <translation>Exportar canciones favoritas</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Archivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Borrar historial</translation>
    </message>
    <message>
        <source>Remove every track from the history?</source>
        <translation>¿Quitar todas las canciones del historial?</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Remove the liked tracks too</source>
        <translation>Quitar también las canciones favoritas</translation>
    </message>
    <message>
        <source>Keep History</source>
        <translation>Guardar historial</translation>
    </message>
    <message>
        <source>Export Liked Tracks…</source>
        <translation>Exportar canciones favoritas…</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <translation>Borrar historial…</translation>
    </message>
    <message>
        <source>The liked tracks could not be saved to %1: %2</source>
        <translation>No se pudieron guardar las canciones favoritas en %1: %2</translation>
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
        <translation>%1, favorita</translation>
    </message>
</context>
<context>
    <name>ListenerTools</name>
    <message>
        <source>Copy Title</source>
        <translation>Copiar título</translation>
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
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Share what is playing</source>
        <translation>Compartir lo que está sonando</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Visit the shop</source>
        <translation>Visitar la tienda</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Tienda</translation>
    </message>
    <message>
        <source>The station on air, with play, share and shop buttons</source>
        <translation>La emisora en antena, con botones de reproducción, compartir y tienda</translation>
    </message>
    <message>
        <source>The station&apos;s logo</source>
        <translation>El logotipo de la emisora</translation>
    </message>
    <message>
        <source>Opens the settings menu</source>
        <translation>Abre el menú de configuración</translation>
    </message>
    <message>
        <source>Title of the track on air</source>
        <translation>Título de la canción en antena</translation>
    </message>
    <message>
        <source>Artist of the track on air</source>
        <translation>Artista de la canción en antena</translation>
    </message>
    <message>
        <source>Shown while the track on air is being fetched</source>
        <translation>Se muestra mientras se obtiene la canción en antena</translation>
    </message>
    <message>
        <source>Shares the track on air</source>
        <translation>Comparte la canción en antena</translation>
    </message>
    <message>
        <source>Plays or pauses the station</source>
        <translation>Reproduce o pausa la emisora</translation>
    </message>
    <message>
        <source>Opens the station&apos;s shop in the web browser</source>
        <translation>Abre la tienda de la emisora en el navegador web</translation>
    </message>
    <message>
        <source>Like the track on air</source>
        <translation>Marcar como favorita la canción que suena</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Me gusta</translation>
    </message>
    <message>
        <source>Likes the track on air, or takes the like back</source>
        <translation>Marca la canción que suena como favorita, o lo deshace</translation>
    </message>
</context>
<context>
    <name>MainViewController</name>
    <message>
        <source>Playing. Press to pause the station.</source>
        <translation>Reproduciendo. Pulse para pausar la emisora.</translation>
    </message>
    <message>
        <source>Paused. Press to play the station.</source>
        <translation>En pausa. Pulse para reproducir la emisora.</translation>
    </message>
</context>
<context>
    <name>SaveFailureNotice</name>
    <message>
        <source>Setting not saved</source>
        <translation>Ajuste no guardado</translation>
    </message>
    <message>
        <source>%1. Palmora keeps it until you quit.</source>
        <translation>%1. Palmora lo conserva hasta que lo cierre.</translation>
    </message>
    <message>
        <source>Start at Login not turned on</source>
        <translation>«Abrir al iniciar sesión» no activado</translation>
    </message>
    <message>
        <source>Start at Login not turned off</source>
        <translation>«Abrir al iniciar sesión» no desactivado</translation>
    </message>
</context>
<context>
    <name>OnAirLike</name>
    <message>
        <source>Unlike</source>
        <translation>Ya no me gusta</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Me gusta</translation>
    </message>
    <message>
        <source>Take the like back</source>
        <translation>Quitar de favoritas</translation>
    </message>
    <message>
        <source>Like the track on air</source>
        <translation>Marcar como favorita la canción que suena</translation>
    </message>
</context>
<context>
    <name>RecentTracksMenu</name>
    <message>
        <source>Recently Played</source>
        <translation>Escuchadas recientemente</translation>
    </message>
    <message>
        <source>No tracks yet</source>
        <translation>Aún no hay canciones</translation>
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
        <translation>No se puede guardar el historial.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Open in Shop</source>
        <translation>Abrir en la tienda</translation>
    </message>
    <message>
        <source>Recently Played</source>
        <translation>Escuchadas recientemente</translation>
    </message>
    <message>
        <source>Back to the player</source>
        <translation>Volver al reproductor</translation>
    </message>
    <message>
        <source>Liked Only</source>
        <translation>Solo favoritas</translation>
    </message>
    <message>
        <source>Show only the tracks you liked</source>
        <translation>Mostrar solo las canciones favoritas</translation>
    </message>
    <message>
        <source>Recently played tracks</source>
        <translation>Canciones escuchadas recientemente</translation>
    </message>
    <message>
        <source>Copy artist and title</source>
        <translation>Copiar artista y título</translation>
    </message>
    <message>
        <source>Open this track&apos;s page in the shop</source>
        <translation>Abrir la página de esta canción en la tienda</translation>
    </message>
    <message>
        <source>Unlike</source>
        <translation>Ya no me gusta</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>Me gusta</translation>
    </message>
    <message>
        <source>Take the like back</source>
        <translation>Quitar de favoritas</translation>
    </message>
    <message>
        <source>Like this track</source>
        <translation>Marcar esta canción como favorita</translation>
    </message>
    <message>
        <source>No liked tracks yet.</source>
        <translation>Aún no hay canciones favoritas.</translation>
    </message>
    <message>
        <source>No tracks yet. Tracks that play appear here.</source>
        <translation>Aún no hay canciones. Las canciones que suenen aparecerán aquí.</translation>
    </message>
</context>
<context>
    <name>SettingsMenu</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Quit Palmora</source>
        <translation>Salir de Palmora</translation>
    </message>
    <message>
        <source>Recently Played</source>
        <translation>Escuchadas recientemente</translation>
    </message>
</context>
<context>
    <name>SleepTimerMenu</name>
    <message>
        <source>Sleep Timer</source>
        <translation>Temporizador de apagado</translation>
    </message>
    <message numerus="yes">
        <source>Sleep Timer (%n min left)</source>
        <translation>
            <numerusform>Temporizador de apagado (queda %n min)</numerusform>
            <numerusform>Temporizador de apagado (quedan %n min)</numerusform>
        </translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minutos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Start at Login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Notify on New Track</source>
        <translation>Notificar cada canción nueva</translation>
    </message>
    <message>
        <source>Quit Palmora</source>
        <translation>Salir de Palmora</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Show Palmora</source>
        <translation>Mostrar Palmora</translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message>
        <source>station not found</source>
        <translation>emisora no encontrada</translation>
    </message>
    <message>
        <source>no network</source>
        <translation>sin red</translation>
    </message>
    <message>
        <source>no sound output</source>
        <translation>sin salida de sonido</translation>
    </message>
    <message>
        <source>not an audio stream</source>
        <translation>no es un flujo de audio</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>conexión perdida</translation>
    </message>
    <message>
        <source>Reconnecting: %1</source>
        <translation>Reconectando: %1</translation>
    </message>
    <message>
        <source>access denied</source>
        <translation>acceso denegado</translation>
    </message>
    <message>
        <source>Buffering…</source>
        <translation>Almacenando en búfer…</translation>
    </message>
    <message numerus="yes">
        <source>Sleep timer: %n min left</source>
        <translation>
            <numerusform>Temporizador de apagado: queda %n min</numerusform>
            <numerusform>Temporizador de apagado: quedan %n min</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>%1 Update</source>
        <extracomment>The window&apos;s title; %1 is the application&apos;s name.</extracomment>
        <translation>Actualización de %1</translation>
    </message>
    <message>
        <source>You&apos;re up to date!</source>
        <translation>¡Está al día!</translation>
    </message>
    <message>
        <source>%1 %2 is the newest version available.</source>
        <extracomment>%1 is the application&apos;s name, %2 the version running.</extracomment>
        <translation>%1 %2 es la versión más reciente disponible.</translation>
    </message>
    <message>
        <source>A new version of %1 is available!</source>
        <extracomment>%1 is the application&apos;s name.</extracomment>
        <translation>¡Hay una nueva versión de %1 disponible!</translation>
    </message>
    <message>
        <source>%1 %2 is now available; you have %3.</source>
        <extracomment>%1 is the application&apos;s name, %2 the newest version, %3 the version running.</extracomment>
        <translation>%1 %2 ya está disponible; tiene instalada la %3.</translation>
    </message>
    <message>
        <source>Update check failed</source>
        <translation>Error al buscar actualizaciones</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Notas de la versión</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
</context>
</TS>
