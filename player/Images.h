#pragma once

#include <QIcon>
#include <QString>

// The application's image resource of that name (":/images/<name>.svg"), or a null icon when the
// resource is not there.
QIcon imageNamed(const QString& name);
