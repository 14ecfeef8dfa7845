/*
 * Delivers a control's notification to its parent as a synchronous Qt event, so the header needs
 * to live just until the call returns.
 */
#include "platform/framework/FrameWndNotify.h"

#include <QCoreApplication>
#include <QWidget>

namespace app {

QEvent::Type NotifyEvent::type()
{
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

std::intptr_t sendNotify(QWidget* parent, NMHDR& header)
{
    if (!parent)
        return 0;
    NotifyEvent event(header.idFrom, header);
    QCoreApplication::sendEvent(parent, &event);
    return event.result;
}

} // namespace app
