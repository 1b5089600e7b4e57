#include "player/Images.h"

#include <QFile>

QIcon imageNamed(const QString& name)
{
    const QString path = QStringLiteral(":/images/%1.svg").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
