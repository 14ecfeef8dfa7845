/*
 * Keeps standard icons in m_icons, so the base style is asked only once for each pair of icon and
 * layout direction.
 */
#include "platform/app/IconCachingStyle.h"

#include <QGuiApplication>
#include <QStyleOption>

namespace app {

QIcon IconCachingStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    // The widget is not part of the key; the first request decides the icon.
    const auto key = std::pair(icon, rightToLeft);
    auto found = m_icons.find(key);
    if (found == m_icons.end())
        found = m_icons.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
    return found->second;
}

} // namespace app
