/*
 * Hands out standard icons whose images are not loaded until something draws or queries them.
 * standardIcon looks in a map by icon and layout direction and, on a miss, stores a QIcon around a
 * StandardIconEngine. The engine's overrides all go through its icon(), which fetches the real
 * icon from the base style on first use and keeps it.
 */
#include "platform/framework/IconCachingStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace app {
namespace {

// Stands for a standard icon of the base style and makes it when it is first
// drawn or measured. Copies of the icon share one engine, so it is made once.
class StandardIconEngine : public QIconEngine {
public:
    StandardIconEngine(QProxyStyle& style, QStyle::StandardPixmap which, bool rightToLeft)
        : m_style(&style), m_which(which), m_rightToLeft(rightToLeft)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    // The copy takes along an icon that is already made; a clone taken earlier makes its own when
    // first used.
    QIconEngine* clone() const override { return new StandardIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_icon) {
            // An empty icon is stored first, so when the style is already gone the engine acts as
            // a null icon and does not try again.
            m_icon.emplace();
            if (m_style) {
                QStyleOption option;
                option.direction = m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
                // The qualified call skips the caching override. A virtual call would return the
                // cached QIcon that wraps this same engine, and drawing it would recurse without
                // end.
                m_icon = m_style->QProxyStyle::standardIcon(m_which, &option, nullptr);
            }
        }
        return *m_icon;
    }

    QPointer<QProxyStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_rightToLeft;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon IconCachingStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget*) const
{
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    // Without an option the application's direction decides, so left-to-right and right-to-left
    // requests get separate entries.
    const auto key = std::pair(icon, rightToLeft);
    auto found = m_icons.find(key);
    if (found == m_icons.end())
        found = m_icons
                    .emplace(key,
                             QIcon(new StandardIconEngine(const_cast<IconCachingStyle&>(*this), icon, rightToLeft)))
                    .first;
    return found->second;
}

} // namespace app
