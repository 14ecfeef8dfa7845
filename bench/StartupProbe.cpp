// Linked into a program measured from its process start: ends the process
// once the first paint of a window of the class named by KV_PROBE_WINDOW
// ("QMainWindow", "QDialog"...) is done, so that the time from exec to exit
// is the time to the first frame. Nothing is torn down: both sides of a
// comparison end the same way.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QByteArray className) : m_className(std::move(className)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->inherits(m_className.constData())) {
            // The window paints all its widgets in one pass and then shows
            // them; the process ends after that pass.
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, [] { ::_exit(0); });
        }
        return false;
    }

private:
    QByteArray m_className;
};

void installProbe()
{
    const QByteArray className = qgetenv("KV_PROBE_WINDOW");
    if (!className.isEmpty())
        QCoreApplication::instance()->installEventFilter(new FirstPaintExit(className));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
