// The recent-file list: newest first, no duplicates, four entries, kept in
// the profile, and the menu texts.

#include "platform/framework/RecentFileList.h"
#include "platform/services/Profile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("RecentTest");

TEST(RecentFileList, NewestFirstWithoutDuplicatesUpToItsSize)
{
    // The profile outlives a list object, so entries left by an earlier run would change the
    // counts below.
    app::Profile::removeSection(kSection);
    QTemporaryDir dir;
    app::RecentFileList list(4, kSection);
    // Adding a known name moves it to the front instead of storing it twice. After the second
    // a.kvx the order is a, c, b; d makes it d, a, c, b; e then pushes out b, the oldest.
    for (const char* name : {"a.kvx", "b.kvx", "c.kvx", "a.kvx", "d.kvx", "e.kvx"})
        list.add(dir.filePath(QString::fromLatin1(name)));
    ASSERT_EQ(list.count(), 4);
    const char* expected[] = {"e.kvx", "d.kvx", "a.kvx", "c.kvx"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QFileInfo(list[i]).fileName(), QString::fromLatin1(expected[i])) << i;
    EXPECT_EQ(list.menuText(0), QStringLiteral("&1 e.kvx"));

    // No explicit save comes before this: a second list on the same section must find what the
    // calls to add stored.
    app::RecentFileList again(4, kSection);
    again.readList();
    ASSERT_EQ(again.count(), 4);
    EXPECT_EQ(again[3], list[3]);
    again.remove(0);
    // Three entries remain, so index 7 is out of range and must change nothing. The third list
    // then reads three, and the key of the freed fourth place is gone.
    again.remove(7);
    app::RecentFileList third(4, kSection);
    third.readList();
    EXPECT_EQ(third.count(), 3);
    EXPECT_FALSE(app::Profile::contains(kSection, QStringLiteral("File4")));
    app::Profile::removeSection(kSection);
}

TEST(RecentFileList, MenuTextsShowFoldersOnlyForSameNamesAndDoubleAmpersands)
{
    app::Profile::removeSection(kSection);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("one"));
    QDir(dir.path()).mkpath(QStringLiteral("two"));
    app::RecentFileList list(4, kSection);
    list.add(dir.filePath(QStringLiteral("one/same.kvx")));
    list.add(dir.filePath(QStringLiteral("two/same.kvx")));
    list.add(dir.filePath(QStringLiteral("R&D.kvx")));
    // The last file added is entry 0. A single ampersand in a menu text marks the shortcut letter,
    // so one in a file name is doubled.
    EXPECT_EQ(list.menuText(0), QStringLiteral("&1 R&&D.kvx"));
    EXPECT_TRUE(list.menuText(1).endsWith(QStringLiteral("two/same.kvx")));
    EXPECT_TRUE(list.menuText(2).endsWith(QStringLiteral("one/same.kvx")));
    app::Profile::removeSection(kSection);
}

} // namespace
