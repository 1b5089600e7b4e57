// A minimal tray program: a QApplication and a one-colour QSystemTrayIcon, nothing else. Its
// launch-to-icon time is the floor the launch benchmark compares Palmora against.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap square(22, 22);
    square.fill(QColor(0x2f, 0x8f, 0x5b));
    QSystemTrayIcon icon{QIcon(square)};
    icon.show();
    return QApplication::exec();
}
