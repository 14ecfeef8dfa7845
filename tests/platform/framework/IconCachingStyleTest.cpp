// The caching style: each standard icon made once per layout direction,
// and the same pictures as its base style's.

#include "platform/framework/IconCachingStyle.h"

#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace {

TEST(IconCachingStyle, EachIconIsMadeOnceAndLooksAsTheBaseMakesIt)
{
    app::IconCachingStyle caching(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle& style = caching;
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_TitleBarCloseButton, QStyle::SP_ArrowBack}) {
        SCOPED_TRACE(int(icon));
        const QIcon first = style.standardIcon(icon);
        EXPECT_EQ(style.standardIcon(icon).cacheKey(), first.cacheKey());
        EXPECT_EQ(first.pixmap(16).toImage(), base->standardIcon(icon).pixmap(16).toImage());
    }
    // The arrows point the other way for right-to-left text.
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    EXPECT_EQ(style.standardIcon(QStyle::SP_ArrowBack, &rightToLeft).pixmap(16).toImage(),
              base->standardIcon(QStyle::SP_ArrowBack, &rightToLeft).pixmap(16).toImage());
    EXPECT_NE(style.standardIcon(QStyle::SP_ArrowBack, &rightToLeft).cacheKey(),
              style.standardIcon(QStyle::SP_ArrowBack).cacheKey());
}

} // namespace
