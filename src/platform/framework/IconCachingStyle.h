#pragma once
// A style that makes each of its standard icons (the title bar, dock and
// toolbar extension buttons) once, and only when one is first drawn: Qt's
// own styles read every size of the icon's files when asked for it, and a
// main window asks for a dozen it never shows (a toolbar's extension button,
// the system menu of a maximised child) while it is built. Otherwise it is
// its base style.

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
