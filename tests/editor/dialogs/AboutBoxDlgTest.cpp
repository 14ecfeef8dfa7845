// The About box's figures: total physical memory and the free space of the
// current folder's file system, in kilobytes.

#include "TestSupport.h"

#include "editor/dialogs/AboutBoxDlg.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

using editor::CAboutBoxDlg;

namespace {

// Answers the text of the label whose object name is `id`, the control number written as text. The
// label has to exist in the box.
QString label(const CAboutBoxDlg& box, const char* id)
{
    return box.findChild<QLabel*>(QString::fromLatin1(id))->text();
}

TEST(AboutBoxDlg, ShowsTheFiguresInKilobytes)
{
    using Figures = CAboutBoxDlg::SystemFigures;
    struct Row {
        const char* name;
        Figures figures;
        const char* memory;
        const char* disk;
    };
    // Bytes are divided by 1024 and rounded down: 1048576 + 1023 gives 1024 KB, not 1025. An
    // absent value reads "Unavailable", while a free space of 0 is a real figure and reads "0 KB".
    const Row rows[] = {
        {"both", {8ull << 30, (1ull << 20) + 1023, QStringLiteral("/data")}, "8388608 KB", "1024 KB Free on /data"},
        {"more than 32 bits of kilobytes", {16ull << 40, 5ull << 40, QStringLiteral("/")}, "17179869184 KB",
         "5368709120 KB Free on /"},
        {"disk unavailable", {4096, std::nullopt, QString()}, "4 KB", "Unavailable"},
        {"memory unreadable", {std::nullopt, 0, QStringLiteral("/home")}, "Unavailable", "0 KB Free on /home"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the box is built, which reads it then. The lambda refers to the current row,
        // so it must not be used after this pass.
        CAboutBoxDlg::SetFiguresSource([&] { return row.figures; });
        CAboutBoxDlg box;
        EXPECT_EQ(label(box, "1095"), QString::fromLatin1(row.memory));
        EXPECT_EQ(label(box, "1094"), QString::fromLatin1(row.disk));
    }
    // Takes the source away again, since it is static and the later tests expect the machine's
    // real figures.
    CAboutBoxDlg::SetFiguresSource({});
}

TEST(AboutBoxDlg, NamesTheProgramsVersion)
{
    CAboutBoxDlg box;
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    // Searches all labels, so the test holds wherever in the box the version text stands.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == QStringLiteral("Korvantis Version 1.3 build 250");
    }));
}

TEST(AboutBoxDlg, FreeMemoryShowsTheTotalPhysicalMemory)
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc/meminfo";
    // The option makes ^ match at the start of every line. A line "MemTotal:  16384 kB" yields
    // "16384", which is compared as text.
    const QRegularExpression total(QStringLiteral("^MemTotal:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const auto match = total.match(QString::fromLatin1(meminfo.readAll()));
    ASSERT_TRUE(match.hasMatch());

    CAboutBoxDlg box;
    EXPECT_EQ(label(box, "1095"), match.captured(1) + QStringLiteral(" KB"));
    // Free space changes from moment to moment, so only the form of the text is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ KB Free on /.*$")).match(label(box, "1094")).hasMatch())
        << label(box, "1094").toStdString();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Korvantis"));
}

TEST(AboutBoxDlg, RunsModally)
{
    // Records modal runs while it is in scope, so the call below returns without a user.
    kvtest::UiRecorderScope ui;
    CAboutBoxDlg::ShowAboutBox(nullptr);
    ASSERT_EQ(ui.ui().modalRuns.size(), 1u);
    EXPECT_EQ(ui.ui().modalRuns[0], QStringLiteral("100"));
}

} // namespace
