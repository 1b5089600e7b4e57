#pragma once

#include "platform/HistoryStore.h"
#include "platform/UserDefaults.h"

#include <QObject>
#include <functional>

class QAction;

// What the listener is asked and told about the history, in dialogs of the desktop's.
struct HistoryDialogs
{
    // The file to write the liked tracks to; empty when the listener cancels.
    std::function<QString()> exportPath;
    // Whether to clear the history, and in likesToo whether the likes go too (they stay unless
    // the listener ticks them).
    std::function<bool(bool& likesToo)> confirmClear;
    // Says that something the listener asked for failed, and why.
    std::function<void(const QString& message)> tell;
};

// Dialogs on QFileDialog and QMessageBox.
HistoryDialogs desktopHistoryDialogs();

// The tray menu's history items: "Keep History" (the listener's setting, on by default, read as
// the menu opens), "Export Liked Tracks…" (CSV through a save dialog: artist, title, first heard)
// and "Clear History…" (asks first).
class HistoryActions : public QObject
{
    Q_OBJECT

  public:
    HistoryActions(HistoryStore& store,
                   UserDefaults& defaults,
                   HistoryDialogs dialogs,
                   QObject* parent = nullptr);

    QAction* keepHistory() const { return m_keepHistory; }
    QAction* exportLiked() const { return m_exportLiked; }
    QAction* clearHistory() const { return m_clearHistory; }

    // Reads the setting again.
    void refresh();

  private:
    void exportLikedTracks();
    void write(const QString& path, const QList<HistoryEntry>& liked);
    void clear();

    HistoryStore& m_store;
    UserDefaults& m_defaults;
    const HistoryDialogs m_dialogs;
    QAction* m_keepHistory;
    QAction* m_exportLiked;
    QAction* m_clearHistory;
};
