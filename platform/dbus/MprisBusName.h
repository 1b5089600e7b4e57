#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

// The media player's well-known name on a bus, by the MPRIS rule for a name that is taken: the
// plain name when it is free, else the plain name with ".instance<pid>" added, until the plain
// one frees (the bus's queue hands it over); then the instance name goes.
class MprisBusName : public QObject
{
    Q_OBJECT

  public:
    MprisBusName(const QDBusConnection& bus, QString name, QObject* parent = nullptr);
    ~MprisBusName() override;

    void claim();
    void release();

    // The name held now: the plain one, the instance one, or none yet.
    QString held() const { return m_held; }

  private:
    void plainNameAnswered(uint result);
    void takeInstanceName();
    void acquired(const QString& name);
    // The bus's answer to RequestName, or 0 when there was none.
    void requestName(const QString& name, uint flags, const std::function<void(uint)>& answered);
    void releaseName(const QString& name);

    QDBusConnection m_bus;
    const QString m_name;
    const QString m_instanceName;
    bool m_claimed = false;
    QString m_held;
};

// The instance name of a player called `name` in process `pid`: name.instance<pid>.
QString mprisInstanceName(const QString& name, qint64 pid);
