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
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

using namespace model;
using namespace distribution;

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
    // The destination folder, there and empty, for the next row of a table.
    void emptyTarget() const
    {
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
    }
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
        emptyTarget();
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
    // A stand-alone distribution never writes the folder's "autorun.kvx".
    EXPECT_EQ(filesIn(target()), (Files{QStringLiteral("autorun.inf")}));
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
        emptyTarget();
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
        emptyTarget();
        QDir(elsewhere).removeRecursively();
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

// Every file of the folder with its bytes, to show that nothing changed.
std::map<QString, QByteArray> contents(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : filesIn(folder))
        files[name] = kvtest::readFile(folder + QLatin1Char('/') + name);
    return files;
}

TEST_F(Distribution, NeitherTheOpenProjectNorAnotherProjectIsReplaced)
{
    const QString isOpen = QStringLiteral(" is the open project.\nA distribution never replaces it: choose another "
                                          "destination.");
    const QString isProject = QStringLiteral(" is a project file.\nA distribution never replaces a project: "
                                             "choose another destination.");
    const struct {
        const char* name;
        std::int32_t player;
        bool standAlone;
        // The project file in the folder, and whether it is the one open.
        const char* project;
        bool open;
        // The destination, relative to the folder.
        const char* chosen;
        const QString& box;
    } rows[] = {
        {"standard over its own project", PLAYER_STANDARD, false, "show.kvx", true, "show.kvx", isOpen},
        {"DirectSound only over its own project", PLAYER_DIRECTSOUND, false, "show.kvx", true, "show.kvx", isOpen},
        {"stand-alone over its own project", PLAYER_STANDARD, true, "show.kvx", true, "show.kvx", isOpen},
        {"its own project spelt another way", PLAYER_STANDARD, true, "show.kvx", true, "../out/./show.kvx", isOpen},
        {"standard whose data file is its own project", PLAYER_STANDARD, false, "autorun.kvx", true, "autorun.exe",
         isOpen},
        {"Auto whose data file is its own project", PLAYER_AUTO, false, "autorun.kvx", true, "show.exe", isOpen},
        {"standard over another project", PLAYER_STANDARD, false, "other.kvx", false, "other.kvx", isProject},
        {"DirectSound only over another project", PLAYER_DIRECTSOUND, false, "other.kvx", false, "other.kvx",
         isProject},
        {"stand-alone over another project", PLAYER_STANDARD, true, "other.kvx", false, "other.kvx", isProject},
        {"Auto over another project by a player's name", PLAYER_AUTO, false, "player.exe", false, "show.exe",
         isProject},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyTarget();
        QSettings(QStringLiteral("Korvantis"), QStringLiteral("Korvantis")).clear();
        m_ui.ui().messages.clear();
        const QString project = inTarget(row.project);
        CBrimletDoc open;
        CBrimletDoc other;
        ASSERT_TRUE((row.open ? open : other).OnSaveDocument(project));
        const auto before = contents(target());

        Distributor distributor(open, playerFolder());
        const QString destination = target() + QLatin1Char('/') + QLatin1String(row.chosen);
        EXPECT_FALSE(distributor.Distribute({destination, row.player, row.standAlone, 0, 0}));

        EXPECT_EQ(contents(target()), before);
        // Named as the distribution would have written it.
        const QString named = QFileInfo(destination).fileName() == QLatin1String(row.project) ? destination : project;
        EXPECT_EQ(m_ui.ui().texts(), (std::vector<QString>{named + row.box}));
        EXPECT_EQ(app::Profile::getString("Export", "Path", "none"), "none");
    }
}

TEST_F(Distribution, AStandAloneFileWhoseDescriptionFailsLeavesTheDataFileAlone)
{
    const QByteArray project = projectFile();
    const struct {
        const char* name;
        std::function<void()> block;
        int error;
    } rows[] = {
        {"read-only autorun.inf",
         [&] {
             kvtest::writeFile(inTarget("autorun.inf"), "read-only");
             ASSERT_EQ(::chmod(QFile::encodeName(inTarget("autorun.inf")).constData(), 0444), 0);
         },
         EACCES},
        {"autorun.inf a folder", [&] { QDir().mkpath(inTarget("autorun.inf")); }, EISDIR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyTarget();
        m_ui.ui().messages.clear();
        row.block();
        kvtest::writeFile(inTarget("autorun.kvx"), project);
        EXPECT_FALSE(distribute(inTarget("autorun.exe"), PLAYER_STANDARD, true));
        EXPECT_EQ(
            m_ui.ui().texts(),
            (std::vector<QString>{QStringLiteral("Cannot copy\n") + playerFolder() + QStringLiteral("/autorun.inf\nto ")
                                  + inTarget("autorun.inf") + reason(row.error)}));
        EXPECT_EQ(kvtest::readFile(inTarget("autorun.kvx")), project);
        EXPECT_EQ(filesIn(target()), (Files{QStringLiteral("autorun.inf"), QStringLiteral("autorun.kvx")}));
    }
}

TEST_F(Distribution, AKilledDistributionIsGoneAfterTheNextOne)
{
    using Temporary = distribution::DestinationFile::Temporary;
    for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        SCOPED_TRACE(temporary == Temporary::Named ? "named" : "unnamed");
        emptyTarget();
        for (const char* name : {"autorun.exe", "autorun.inf", "autorun.kvx"})
            kvtest::killedWriter(inTarget(name), temporary);
        EXPECT_TRUE(distribute(inTarget("autorun.exe"), PLAYER_STANDARD, false));
        EXPECT_EQ(filesIn(target()),
                  (Files{QStringLiteral("autorun.exe"), QStringLiteral("autorun.inf"), QStringLiteral("autorun.kvx")}));
    }
}

TEST_F(Distribution, ANameTheDescriptionCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    const QString cannotHold = QStringLiteral("\" cannot be written into autorun.inf: it holds a line break, another "
                                              "control character or a double quote.\nChoose a name without them.");
    const QString ownName = QStringLiteral(" cannot be the destination: the distribution writes a file of that name "
                                           "itself.\nChoose another name.");
    const struct {
        const char* name;
        QString chosen;
        std::int32_t player;
        bool standAlone;
        // The box after the path or name, or none when the distribution goes on.
        QString box;
        const char* shown;
    } rows[] = {
        {"carriage return", QStringLiteral("a\rb.exe"), PLAYER_STANDARD, false, cannotHold, "a\uFFFDb.exe"},
        {"line feed", QStringLiteral("a\n[autorun]\nopen=x.exe"), PLAYER_STANDARD, true, cannotHold,
         "a\uFFFD[autorun]\uFFFDopen=x.exe"},
        {"double quote", QStringLiteral("my\"show.exe"), PLAYER_DIRECTSOUND, false, cannotHold, "my\"show.exe"},
        {"tab", QStringLiteral("a\tb.exe"), PLAYER_STANDARD, true, cannotHold, "a\uFFFDb.exe"},
        {"the description's own name", QStringLiteral("autorun.inf"), PLAYER_STANDARD, false, ownName, nullptr},
        {"the data file's name in capitals", QStringLiteral("AUTORUN.KVX"), PLAYER_DIRECTSOUND, false, ownName,
         nullptr},
        {"the stand-alone file as the description", QStringLiteral("autorun.inf"), PLAYER_STANDARD, true, ownName,
         nullptr},
        {"Auto does not write the name", QStringLiteral("a\nb.exe"), PLAYER_AUTO, false, {}, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyTarget();
        m_ui.ui().messages.clear();
        const QString destination = target() + QLatin1Char('/') + row.chosen;
        const bool made = distribute(destination, row.player, row.standAlone);
        if (row.box.isEmpty()) {
            EXPECT_TRUE(made);
            EXPECT_EQ(kvtest::readFile(inTarget("autorun.inf")), player("autorun.inf"));
            continue;
        }
        EXPECT_FALSE(made);
        EXPECT_EQ(filesIn(target()), Files{});
        const QString text = row.shown ? QStringLiteral("The file name \"") + QString::fromUtf8(row.shown) + row.box
                                       : destination + row.box;
        EXPECT_EQ(m_ui.ui().texts(), (std::vector<QString>{text}));
    }
}

TEST_F(Distribution, AnUnconfirmedDestinationThatExistsIsAskedFor)
{
    const struct {
        const char* name;
        bool ask;
        // The file already there, "" for none.
        const char* existing;
        std::int32_t player;
        std::deque<int> answers;
        bool made;
        // The file the question names, "" for no question.
        const char* asked;
    } rows[] = {
        {"answered no", true, "autorun.exe", PLAYER_STANDARD, {app::IDNO}, false, "autorun.exe"},
        {"answered yes", true, "autorun.exe", PLAYER_STANDARD, {app::IDYES}, true, "autorun.exe"},
        {"Auto over an earlier data file", true, "autorun.kvx", PLAYER_AUTO, {app::IDNO}, false, "autorun.kvx"},
        {"nothing there", true, "", PLAYER_STANDARD, {}, true, ""},
        {"confirmed in the Browse dialog", false, "autorun.exe", PLAYER_STANDARD, {}, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyTarget();
        m_ui.ui().messages.clear();
        m_ui.ui().answers = row.answers;
        if (*row.existing)
            kvtest::writeFile(inTarget(row.existing), "an earlier distribution");
        const auto before = contents(target());
        DistributionRequest request{inTarget("autorun.exe"), row.player, false, 0, 0};
        request.askBeforeReplacing = row.ask;
        Distributor distributor(doc, playerFolder());
        EXPECT_EQ(distributor.Distribute(request), row.made);
        const std::vector<QString> texts = m_ui.ui().texts();
        if (*row.asked) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0], inTarget(row.asked) + QStringLiteral(" already exists.\nDo you want to replace it?"));
            EXPECT_EQ(m_ui.ui().messages[0].style, unsigned(app::MB_YESNO | app::MB_ICONEXCLAMATION));
        }
        EXPECT_EQ(texts.size(), std::size_t(*row.asked ? 1 : 0) + (row.made ? 1 : 0));
        if (!row.made) {
            EXPECT_EQ(contents(target()), before);
        }
    }
}

} // namespace
