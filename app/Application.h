#pragma once

#include <QApplication>
#include <functional>

// The application object. An exception escaping an event handler stops here, where it would
// otherwise unwind through Qt's event loop: it ends the process when crashOnExceptions() says so,
// and is logged to standard error and ignored when it does not.
class Application : public QApplication
{
  public:
    Application(int& argc, char** argv);

    // Asked at each escaped exception. Until one is set, exceptions end the process.
    void setCrashOnExceptions(std::function<bool()> crashOnExceptions);
    // What ends the process; called inside the catch block, so a terminate handler still sees the
    // exception. std::terminate unless a test sets another.
    void setTerminate(std::function<void()> terminate);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void escaped(const char* what);

    std::function<bool()> m_crashOnExceptions;
    std::function<void()> m_terminate;
};
