#include "config/Logging.h"

Q_LOGGING_CATEGORY(lcPlayer, "palmora.player", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPoller, "palmora.poller", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDbus, "palmora.dbus", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTray, "palmora.tray", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "palmora.update", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAudio, "palmora.audio", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHistory, "palmora.history", QtWarningMsg)
