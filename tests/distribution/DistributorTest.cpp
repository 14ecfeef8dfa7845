// Distribution into a temporary folder: the files each player choice leaves
// there, their bytes, the boxes, and what failures leave behind.

#include "DistributionFixtures.h"
#include "TestSupport.h"

#include "core/Archive.h"
#include "core/StandAloneFile.h"
#include "distribution/Distributor.h"
#include "distribution/ProjectCheck.h"
#include "model/BrimletDoc.h"
#include "platform/services/Profile.h"
#include "platform/win/Exceptions.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

using Files = std::set<QString>;

const char* const kPlayerFiles[] = {"player.exe", "playerds.exe", "autorun.exe", "autorun.inf", "player.bin"};

// A Player folder whose files say what they are.
void makePlayerFolder(const QString& folder)
{
    QDir().mkpath(folder);
    for (const char* name : kPlayerFiles) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        kvtest::writeFile(path, QByteArray("bytes of ") + name);
        if (!path.endsWith(QLatin1String(".inf")))
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
}

// Hidden files too: a file left half-made would be one.
Files filesIn(const QString& folder)
{
    Files files;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files.insert(name);
    return files;
}

// The system's words for an error, on the line the boxes give them.
QString reason(int error)
{
    return QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(error));
}

class Distribution : public testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Korvantis"), QStringLiteral("Korvantis")).clear();
        makePlayerFolder(playerFolder());
        QDir().mkpath(target());
        CPage& page = *doc.m_pageManager.m_pPages.front();
        page.m_crBackground = RGB(10, 20, 30);
        kvtest::addObject(page, KIND_TEXT, "Hello").m_strText = "Hello";
    }

    QString playerFolder() const { return m_dir.filePath(QStringLiteral("Player")); }
    QString target() const { return m_dir.filePath(QStringLiteral("out")); }
    QString inTarget(const char* name) const { return target() + QLatin1Char('/') + QLatin1String(name); }
    QByteArray player(const char* name) const
    {
        return kvtest::readFile(playerFolder() + QLatin1Char('/') + QLatin1String(name));
    }
    // The bytes a save of the document writes.
    QByteArray projectFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("saved.kvx"));
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return kvtest::readFile(path);
    }

    bool distribute(const QString& destination, std::int32_t player, bool standAlone, int waves = 0, int videos = 0)
    {
        Distributor distributor(doc, playerFolder());
        return distributor.Distribute({destination, player, standAlone, waves, videos});
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
    CBrimletDoc doc;
};

TEST_F(Distribution, EachPlayerChoiceLeavesItsFiles)
{
    const QString playerBox = QStringLiteral("The player files and KVX file were created in\n");
    const QString standAloneBox = QStringLiteral("The Stand Alone KVX file was created in\n");
    const std::map<QString, const char*> autoFiles = {{"player.exe", "player.exe"},
                                                       {"playerds.exe", "playerds.exe"},
                                                       {"autorun.exe", "autorun.exe"},
                                                       {"autorun.inf", "autorun.inf"},
                                                       {"autorun.kvx", ""}};
    const struct {
        const char* name;
        std::int32_t player;
        bool standAlone;
        const char* chosenName;
        // file -> the player file it is a copy of ("" for the data file,
        // "*" for the stand-alone file)
        std::map<QString, const char*> files;
        const QString& box;
    } rows[] = {
        {"standard", PLAYER_STANDARD, false, "autorun.exe",
         {{"autorun.exe", "player.exe"}, {"autorun.inf", "autorun.inf"}, {"autorun.kvx", ""}}, playerBox},
        {"standard under another name", PLAYER_STANDARD, false, "show.exe",
         {{"show.exe", "player.exe"}, {"autorun.inf", "autorun.inf"}, {"autorun.kvx", ""}}, playerBox},
        {"standard stand-alone", PLAYER_STANDARD, true, "autorun.exe",
         {{"autorun.exe", "*"}, {"autorun.inf", "autorun.inf"}}, standAloneBox},
        {"DirectSound only", PLAYER_DIRECTSOUND, false, "autorun.exe",
         {{"autorun.exe", "playerds.exe"}, {"autorun.inf", "autorun.inf"}, {"autorun.kvx", ""}}, playerBox},
        {"DirectSound only with the stand-alone mark left on", PLAYER_DIRECTSOUND, true, "go.exe",
         {{"go.exe", "playerds.exe"}, {"autorun.inf", "autorun.inf"}, {"autorun.kvx", ""}}, playerBox},
        {"Auto uses its own names", PLAYER_AUTO, false, "show.exe",
         autoFiles,
         playerBox},
        {"Auto with the stand-alone mark left on", PLAYER_AUTO, true, "autorun.exe",
         autoFiles,
         playerBox},
    };
    const QByteArray data = projectFile();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        m_ui.ui().messages.clear();

        const QString destination = inTarget(row.chosenName);
        EXPECT_TRUE(distribute(destination, row.player, row.standAlone));

        Files expected;
        for (const auto& [file, source] : row.files)
            expected.insert(file);
        EXPECT_EQ(filesIn(target()), expected);
        for (const auto& [file, source] : row.files) {
            SCOPED_TRACE(file.toStdString());
            const QString path = target() + QLatin1Char('/') + file;
            const QByteArray bytes = kvtest::readFile(path);
            const std::string from = source;
            QByteArray expectedBytes = player(source);
            if (from.empty())
                expectedBytes = data;
            else if (from == "*")
                expectedBytes = player("player.bin") + data + core::standAloneTrailer(std::uint32_t(data.size()));
            EXPECT_EQ(bytes, expectedBytes);
            EXPECT_EQ(QFileInfo(path).isExecutable(), file.endsWith(QLatin1String(".exe")));
        }
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_EQ(m_ui.ui().messages[0].text, row.box + target());
        EXPECT_EQ(m_ui.ui().messages[0].style, unsigned(app::MB_OK));
        EXPECT_EQ(app::Profile::getString("Export", "Path", {}), destination.toStdString());
        EXPECT_EQ(app::Profile::getInt("Export", "StandAlone", -1), row.standAlone ? 1 : 0);
    }
}

TEST_F(Distribution, TheBoxRemindsOfTheMediaToCopy)
{
    const struct {
        int waves;
        int videos;
        const char* tail;
    } rows[] = {
        {0, 0, ""},
        {2, 1,
         "\n\nDon't forget to copy 2 WAV files to your destination\n\nDon't forget to copy 1 AVI files to your "
         "destination"},
        {0, 3, "\n\nDon't forget to copy 3 AVI files to your destination"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tail);
        m_ui.ui().messages.clear();
        EXPECT_TRUE(distribute(inTarget("autorun.exe"), PLAYER_STANDARD, false, row.waves, row.videos));
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_EQ(m_ui.ui().messages[0].text,
                  QStringLiteral("The player files and KVX file were created in\n") + target() +
                      QLatin1String(row.tail));
    }
}

TEST_F(Distribution, AFailedCopyGoesOnWithTheNextAndTheDataFileIsStillWritten)
{
    // A folder where a player should go cannot be replaced by a copy, even
    // by root.
    QDir().mkpath(inTarget("player.exe"));
    EXPECT_FALSE(distribute(inTarget("show.exe"), PLAYER_AUTO, false));
    EXPECT_EQ(m_ui.ui().texts(),
              (std::vector<QString>{QStringLiteral("Cannot copy\n") + playerFolder()
                                    + QStringLiteral("/player.exe\nto ") + inTarget("player.exe") + reason(EISDIR)}));
    EXPECT_EQ(kvtest::readFile(inTarget("playerds.exe")), player("playerds.exe"));
    EXPECT_EQ(kvtest::readFile(inTarget("autorun.exe")), player("autorun.exe"));
    EXPECT_EQ(kvtest::readFile(inTarget("autorun.inf")), player("autorun.inf"));
    EXPECT_EQ(kvtest::readFile(inTarget("autorun.kvx")), projectFile());
}

TEST_F(Distribution, AFailedCopySuppressesTheStandAloneFile)
{
    QDir().mkpath(inTarget("autorun.inf"));
    EXPECT_FALSE(distribute(inTarget("autorun.exe"), PLAYER_STANDARD, true));
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_TRUE(m_ui.ui().messages[0].text.startsWith(QStringLiteral("Cannot copy\n")));
    EXPECT_EQ(filesIn(target()), (Files{QStringLiteral("autorun.inf"), QStringLiteral("autorun.kvx")}));
}

TEST_F(Distribution, AMissingPlayerFolderGivesOneBoxPerFile)
{
    QDir(playerFolder()).removeRecursively();
    EXPECT_FALSE(distribute(inTarget("autorun.exe"), PLAYER_AUTO, false));
    const std::vector<QString> texts = m_ui.ui().texts();
    ASSERT_EQ(texts.size(), 4u);
    const char* const names[] = {"player.exe", "playerds.exe", "autorun.exe", "autorun.inf"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            texts[std::size_t(i)],
            QStringLiteral("Cannot copy\n%1/%2\nto %3").arg(playerFolder(), QLatin1String(names[i]), inTarget(names[i]))
                + reason(ENOENT));
    EXPECT_EQ(filesIn(target()), (Files{QStringLiteral("autorun.kvx")}));
}

TEST_F(Distribution, ADestinationThatCannotBeWrittenIsReportedAndStops)
{
    // A folder that is a regular file: nothing can be made inside it.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    kvtest::writeFile(blocked, "a file");
    EXPECT_FALSE(distribute(blocked + QStringLiteral("/autorun.exe"), PLAYER_STANDARD, false));
    const std::vector<QString> texts = m_ui.ui().texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Cannot copy\n")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Cannot copy\n")));
    EXPECT_EQ(texts[0],
              QStringLiteral("Cannot copy\n") + playerFolder() + QStringLiteral("/player.exe\nto ") + blocked
                  + QStringLiteral("/autorun.exe") + reason(ENOTDIR));
    EXPECT_EQ(texts[2], QStringLiteral("Cannot create ") + blocked + QStringLiteral("/autorun.kvx") + reason(ENOTDIR));
}

// A document whose store fails half-way, as a full disk would.
class FailingDoc : public CBrimletDoc {
public:
    void Serialize(core::Archive& ar) override
    {
        ar.writeString("Korvantis3");
        ar.flush();
        throw win::ArchiveException(win::ArchiveException::Cause::WriteFailed, "No space left on device");
    }
};

TEST_F(Distribution, AFailedStoreLeavesThePreviousDataFileAndIsReported)
{
    kvtest::writeFile(inTarget("autorun.kvx"), "the previous project");
    FailingDoc failing;
    Distributor distributor(failing, playerFolder());
    EXPECT_FALSE(distributor.Distribute({inTarget("autorun.exe"), PLAYER_STANDARD, true, 0, 0}));
    EXPECT_EQ(kvtest::readFile(inTarget("autorun.kvx")), QByteArray("the previous project"));
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_TRUE(m_ui.ui().messages[0].text.contains(QStringLiteral("No space left on device")));
    EXPECT_EQ(filesIn(target()), (Files{QStringLiteral("autorun.inf"), QStringLiteral("autorun.kvx")}));
}

TEST_F(Distribution, AStandAloneFileThatCannotBeMadeStopsWithItsBox)
{
    const QByteArray data = projectFile();
    const struct {
        const char* name;
        std::function<void()> prepare;
        QString message;
    } rows[] = {
        {"target is a folder", [&] { QDir().mkpath(inTarget("autorun.exe")); },
         QStringLiteral("Cannot Create ") + inTarget("autorun.exe") + reason(EISDIR)},
        {"no player body", [&] { QFile::remove(playerFolder() + QStringLiteral("/player.bin")); },
         QStringLiteral("Cannot Open ") + playerFolder() + QStringLiteral("/player.bin") + reason(ENOENT)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        makePlayerFolder(playerFolder());
        m_ui.ui().messages.clear();
        row.prepare();
        // The project the author works on, in the folder distributed into.
        kvtest::writeFile(inTarget("autorun.kvx"), data);
        Files expected = filesIn(target());
        expected.insert(QStringLiteral("autorun.inf"));
        EXPECT_FALSE(distribute(inTarget("autorun.exe"), PLAYER_STANDARD, true));
        EXPECT_EQ(m_ui.ui().texts(), (std::vector<QString>{row.message}));
        // Nothing is left half-made, and the project is not touched.
        EXPECT_EQ(filesIn(target()), expected);
        EXPECT_EQ(kvtest::readFile(inTarget("autorun.kvx")), data);
    }
}

TEST_F(Distribution, DataTooLargeForTheLengthFieldIsRefused)
{
    kvtest::writeFile(inTarget("autorun.exe"), "an earlier stand-alone file");
    Distributor distributor(doc, playerFolder());
    distributor.setStandAloneLimit(16);
    EXPECT_FALSE(distributor.Distribute({inTarget("autorun.exe"), PLAYER_STANDARD, true, 0, 0}));
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_TRUE(m_ui.ui().messages[0].text.startsWith(
        QStringLiteral("The project is too large for a stand-alone file")));
    EXPECT_EQ(kvtest::readFile(inTarget("autorun.exe")), QByteArray("an earlier stand-alone file"));
    EXPECT_EQ(filesIn(target()), (Files{QStringLiteral("autorun.exe"), QStringLiteral("autorun.inf")}));
}

TEST_F(Distribution, TheFolderIsTheDestinationUpToItsLastSlash)
{
    EXPECT_EQ(Distributor::destinationFolder(QStringLiteral("/media/cd/autorun.exe")), QStringLiteral("/media/cd"));
    EXPECT_EQ(Distributor::destinationFolder(QStringLiteral("/autorun.exe")), QString());
    EXPECT_EQ(Distributor::destinationFolder(QStringLiteral("autorun.exe")), QStringLiteral("autorun.exe"));
}

} // namespace

namespace {

// A file outside the destination, with its bytes.
struct Outside {
    QString path;
    QByteArray bytes;
};

unsigned modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return unsigned(info.st_mode & 07777);
}

TEST_F(Distribution, LinksInTheFolderAreReplacedNeverWhatTheyPointTo)
{
    const struct {
        const char* name;
        std::int32_t player;
        bool standAlone;
        const char* chosenName;
        std::vector<const char*> written;
        // Links the distribution has no business with.
        std::vector<const char*> kept;
    } rows[] = {
        {"standard", PLAYER_STANDARD, false, "autorun.exe", {"autorun.exe", "autorun.inf", "autorun.kvx"}, {}},
        {"Auto",
         PLAYER_AUTO,
         false,
         "show.exe",
         {"player.exe", "playerds.exe", "autorun.exe", "autorun.inf", "autorun.kvx"},
         {"show.exe"}},
        {"stand-alone", PLAYER_STANDARD, true, "show.exe", {"show.exe", "autorun.inf"}, {"autorun.kvx"}},
    };
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(target()).removeRecursively();
        QDir(elsewhere).removeRecursively();
        QDir().mkpath(target());
        QDir().mkpath(elsewhere);
        std::vector<Outside> outside;
        for (const auto* names : {&row.written, &row.kept}) {
            for (const char* name : *names) {
                Outside file{elsewhere + QLatin1Char('/') + QLatin1String(name), QByteArray("keep ") + name};
                kvtest::writeFile(file.path, file.bytes);
                ASSERT_EQ(::chmod(QFile::encodeName(file.path).constData(), 0600), 0);
                ASSERT_TRUE(QFile::link(file.path, inTarget(name)));
                outside.push_back(file);
            }
        }

        EXPECT_TRUE(distribute(inTarget(row.chosenName), row.player, row.standAlone));

        for (const Outside& file : outside) {
            SCOPED_TRACE(file.path.toStdString());
            EXPECT_EQ(kvtest::readFile(file.path), file.bytes);
            EXPECT_EQ(modeOf(file.path), 0600u);
        }
        for (const char* name : row.written) {
            SCOPED_TRACE(name);
            const QFileInfo info(inTarget(name));
            EXPECT_FALSE(info.isSymLink());
            EXPECT_TRUE(info.isFile());
            EXPECT_EQ(info.isExecutable(), QByteArray(name).endsWith(".exe"));
        }
        for (const char* name : row.kept)
            EXPECT_TRUE(QFileInfo(inTarget(name)).isSymLink()) << name;
    }
}

TEST_F(Distribution, AStandAloneFileLeavesTheProjectInTheFolderAsItWas)
{
    const QString project = inTarget("autorun.kvx");
    ASSERT_TRUE(doc.OnSaveDocument(project));
    const QByteArray saved = kvtest::readFile(project);
    EXPECT_TRUE(distribute(inTarget("autorun.exe"), PLAYER_STANDARD, true));
    EXPECT_EQ(kvtest::readFile(project), saved);
    EXPECT_EQ(filesIn(target()),
              (Files{QStringLiteral("autorun.exe"), QStringLiteral("autorun.inf"), QStringLiteral("autorun.kvx")}));
    EXPECT_EQ(core::readStandAloneData(inTarget("autorun.exe")), saved);
}

TEST_F(Distribution, AMissingDestinationFolderIsMade)
{
    for (const bool standAlone : {false, true}) {
        SCOPED_TRACE(standAlone);
        const QString folder = m_dir.filePath(QStringLiteral("new%1/deeper").arg(int(standAlone)));
        m_ui.ui().messages.clear();
        EXPECT_TRUE(distribute(folder + QStringLiteral("/autorun.exe"), PLAYER_STANDARD, standAlone));
        EXPECT_EQ(filesIn(folder).size(), standAlone ? 2u : 3u);
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_TRUE(m_ui.ui().messages[0].text.endsWith(QLatin1Char('\n') + folder));
    }
}

TEST_F(Distribution, TheAutorunDescriptionNamesTheProgramWritten)
{
    kvtest::writeFile(playerFolder() + QStringLiteral("/autorun.inf"),
                      "; a comment\r\n[autorun]\r\nopen=autorun.exe\r\nlabel=A show\r\n");
    const struct {
        const char* name;
        std::int32_t player;
        bool standAlone;
        const char* chosenName;
        const char* open;
    } rows[] = {
        {"stand-alone", PLAYER_STANDARD, true, "show.exe", "open=show.exe"},
        {"stand-alone with a blank in its name", PLAYER_STANDARD, true, "my show.exe", "open=\"my show.exe\""},
        {"standard under another name", PLAYER_STANDARD, false, "show.exe", "open=show.exe"},
        {"DirectSound only", PLAYER_DIRECTSOUND, false, "go.exe", "open=go.exe"},
        {"Auto starts its launcher", PLAYER_AUTO, false, "show.exe", "open=autorun.exe"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(distribute(inTarget(row.chosenName), row.player, row.standAlone));
        EXPECT_EQ(kvtest::readFile(inTarget("autorun.inf")),
                  QByteArray("; a comment\r\n[autorun]\r\n") + row.open + "\r\nlabel=A show\r\n");
        EXPECT_TRUE(QFileInfo(inTarget(row.chosenName)).isExecutable());
    }
}

} // namespace
