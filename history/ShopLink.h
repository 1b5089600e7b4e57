#pragma once

#include <QString>
#include <QUrl>

// The shop's page for a track: its search for the artist and the title, under the shop's address.
QUrl trackShopURL(const QUrl& storeURL, const QString& artist, const QString& title);
