#pragma once
// A style that makes each of its standard icons (the title bar, dock and
// toolbar extension buttons) once: Qt's own styles read the icon files anew
// for every widget that asks, and a main window with its bars asks dozens
// of times while it is built. Otherwise it is its base style.

#include <QProxyStyle>

#include <map>
#include <utility>

namespace app {

class IconCachingStyle : public QProxyStyle {
public:
    // `base` null: the style the application would have chosen.
    explicit IconCachingStyle(QStyle* base = nullptr) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;

private:
    // By icon and layout direction; an option's other fields do not change
    // the standard icons.
    mutable std::map<std::pair<StandardPixmap, bool>, QIcon> m_icons;
};

} // namespace app
