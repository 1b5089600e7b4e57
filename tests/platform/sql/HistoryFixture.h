#pragma once

#include "platform/HistoryStore.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// What the history store's tests share: tracks, a page once it has come, and a look at the file
// from outside the store.

// The store's clock in the tests; a time moved aside is named after it.
inline const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 32));

// The whole literal, NUL characters included.
template <std::size_t N> inline QString text(const char16_t (&literal)[N])
{
    return QString::fromUtf16(literal, N - 1);
}

inline PlayedTrack track(const QString& artist, const QString& title, const QDateTime& at)
{
    return {artist, title, at};
}

// A page of the store's answer, once it has come: every call made before it has been carried out.
struct Page
{
    QList<HistoryEntry> entries;
    bool more = false;
};

inline Page page(HistoryStore& store, HistoryPageRequest request = {})
{
    QSignalSpy answers(&store, &HistoryStore::pageReady);
    const quint64 number = store.requestPage(request);
    for (int waited = 0; waited < 600; ++waited) {
        for (const QList<QVariant>& answer : answers) {
            if (answer.at(0).toULongLong() == number)
                return {answer.at(1).value<QList<HistoryEntry>>(), answer.at(2).toBool()};
        }
        answers.wait(100);
    }
    qFatal("the history store did not answer");
}

inline QList<PlayedTrack> tracks(const QList<HistoryEntry>& entries)
{
    QList<PlayedTrack> result;
    for (const HistoryEntry& entry : entries)
        result.append(entry.track);
    return result;
}

// Runs SQL on a file of our own making, over a connection apart from the store's.
inline void runSql(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

inline QVariant sqlValue(const QString& path, const QString& statement)
{
    QVariant value;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return value;
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline char* toString(const PlayedTrack& track)
{
    return QTest::toString(QStringLiteral("%1 / %2 @ %3")
                               .arg(track.artist.left(40), track.title.left(40),
                                    track.firstSeen.toString(Qt::ISODateWithMs)));
}
