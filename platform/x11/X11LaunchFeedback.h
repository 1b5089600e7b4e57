#pragma once

#include <QString>

// Ends the launch the desktop shows feedback for (a busy cursor) under this id, as an X client
// does once its window is up: a "remove" startup-notification message to the root window. Does
// nothing unless the application runs on X11.
void endX11Launch(const QString& id);
