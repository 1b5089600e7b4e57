/*
 * Builds the desktop dialogs and the three history actions of the tray menu. Keep History writes
 * the setting at each toggle and reads it back in refresh. Export asks the store for the liked
 * entries and writes the CSV once the answer to that one request arrives. Clear asks the listener
 * first and passes the likes choice on to the store.
 */
#include "app/HistoryActions.h"

#include "config/Names.h"
#include "config/Preferences.h"
#include "history/LikedCsv.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <memory>

namespace {

// One QString for the key, used to register, read and write the setting.
const QString kKeepHistory = QString::fromLatin1(kKeepHistoryKey);

} // namespace

HistoryDialogs desktopHistoryDialogs()
{
    HistoryDialogs dialogs;
    dialogs.exportPath = [] {
        return QFileDialog::getSaveFileName(
            nullptr, QCoreApplication::translate("HistoryActions", "Export Liked Tracks"),
            QDir::home().filePath(QStringLiteral("liked-tracks.csv")),
            QCoreApplication::translate("HistoryActions", "CSV files (*.csv)"));
    };
    // likesToo is written whichever button ends the box; clear acts on it only when true is
    // returned.
    dialogs.confirmClear = [](bool& likesToo) {
        QMessageBox box(
            QMessageBox::Question, QCoreApplication::translate("HistoryActions", "Clear History"),
            QCoreApplication::translate("HistoryActions", "Remove every track from the history?"),
            QMessageBox::Cancel);
        QPushButton* clear = box.addButton(QCoreApplication::translate("HistoryActions", "Clear"),
                                           QMessageBox::DestructiveRole);
        // Cancel is the default, so pressing Enter never clears the history.
        box.setDefaultButton(QMessageBox::Cancel);
        // The box owns the checkbox, which is still alive when it is read after exec returns.
        auto* likes = new QCheckBox(
            QCoreApplication::translate("HistoryActions", "Remove the liked tracks too"), &box);
        box.setCheckBox(likes);
        box.exec();
        likesToo = likes->isChecked();
        return box.clickedButton() == clear;
    };
    dialogs.tell = [](const QString& message) {
        QMessageBox::warning(nullptr, QString::fromLatin1(kApplicationName), message);
    };
    return dialogs;
}

HistoryActions::HistoryActions(HistoryStore& store,
                               UserDefaults& defaults,
                               HistoryDialogs dialogs,
                               QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_dialogs(std::move(dialogs))
    , m_keepHistory(new QAction(tr("Keep History"), this))
    , m_exportLiked(new QAction(tr("Export Liked Tracks…"), this))
    , m_clearHistory(new QAction(tr("Clear History…"), this))
{
    // Registered before refresh reads it, so a listener who never chose sees the item ticked.
    m_defaults.registerDefaults({{kKeepHistory, true}});
    m_keepHistory->setCheckable(true);
    connect(m_keepHistory, &QAction::triggered, this,
            [this](bool checked) { m_defaults.setValue(kKeepHistory, checked); });
    connect(m_exportLiked, &QAction::triggered, this, &HistoryActions::exportLikedTracks);
    connect(m_clearHistory, &QAction::triggered, this, &HistoryActions::clear);
    refresh();
}

void HistoryActions::refresh()
{
    m_keepHistory->setChecked(m_defaults.boolValue(kKeepHistory));
}

void HistoryActions::exportLikedTracks()
{
    const QString path = m_dialogs.exportPath();
    if (path.isEmpty())
        return;
    // The store answers asynchronously; the request number lets the handler skip pages that others
    // asked for.
    const quint64 request = m_store.requestPage({HistoryList::Liked, {}, {}});
    // The connection is held in a shared pointer the lambda captures, so the lambda can disconnect
    // itself once its own page arrives; other pages leave it connected.
    auto answer = std::make_shared<QMetaObject::Connection>();
    *answer =
        connect(&m_store, &HistoryStore::pageReady, this,
                [this, request, path, answer](quint64 answered, const QList<HistoryEntry>& liked) {
                    if (answered != request)
                        return;
                    disconnect(*answer);
                    write(path, liked);
                });
}

void HistoryActions::write(const QString& path, const QList<HistoryEntry>& liked)
{
    QList<PlayedTrack> tracks;
    tracks.reserve(liked.size());
    for (const HistoryEntry& entry : liked)
        tracks << entry.track;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves an earlier file as it was; any failing step falls through to the message with
    // the file's error string.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(likedTracksCsv(tracks)) >= 0 && file.commit())
        return;
    m_dialogs.tell(tr("The liked tracks could not be saved to %1: %2")
                       .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void HistoryActions::clear()
{
    bool likesToo = false;
    if (m_dialogs.confirmClear(likesToo))
        m_store.clear(likesToo);
}
