// The page's wave player on the mixer: opening wave files, the files it
// refuses, playing once and looping, and the notifications it posts.

#include "MediaTestSupport.h"

#include "TestSupport.h"
#include "platform/media/audio/OXSound.h"

#include <QCoreApplication>

#include <sys/stat.h>

using namespace kvmedia;

namespace {

// Collects posted messages in the order they arrive. The two expectations also run inside
// postMessage, so a notification carrying a non-zero parameter fails the test that is pumping the
// event loop at that moment.
class PostedMessages : public media::SoundNotifyWindow {
public:
    void postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(lParam, 0);
        messages.push_back(message);
    }
    std::vector<std::uint32_t> messages;
};

class OXSoundTest : public testing::Test {
protected:
    std::string file(const char* name, const QByteArray& bytes)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        kvtest::writeFile(path, bytes);
        return path.toStdString();
    }

    ManualMixer m_mixer;
    // The directory and the wave files written into it go away with the fixture, so each test
    // starts with an empty one.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(OXSoundTest, PlaysOnceAndTellsTheWindowWhenItEnds)
{
    COXSound sound;
    PostedMessages window;
    sound.setCallbackWnd(&window);
    ASSERT_TRUE(COXSound::canPlay());
    ASSERT_TRUE(sound.Open(file("a.wav", wave16(1, 44100, {100, 200, 300}))));
    EXPECT_TRUE(media::AudioMixer::instance().hasOutput()); // held while open
    EXPECT_FALSE(sound.isPlaying());

    ASSERT_TRUE(sound.Play(false, true));
    EXPECT_TRUE(sound.isPlaying());
    // Three samples are asked for as four frames: the fourth reads as silence, and passing the end
    // is what turns isPlaying off and queues the message.
    EXPECT_EQ(leftOf(render(4)), (std::vector<std::int16_t>{100, 200, 300, 0}));
    EXPECT_FALSE(sound.isPlaying());
    // Posted, not sent: nothing arrives before the event loop runs.
    EXPECT_TRUE(window.messages.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.messages, (std::vector<std::uint32_t>{COXSound::kSoundEndedMessage}));

    // Every play starts at the first sample, also after a stop.
    sound.Play(false, true);
    // One of the three frames is consumed, so the stop falls inside the sound. A player that
    // resumed would give 200 on the next play, not 100.
    render(1);
    sound.Stop();
    EXPECT_FALSE(sound.isPlaying());
    sound.Play(false, true);
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{100}));

    sound.Close();
    EXPECT_FALSE(sound.isOpen());
    EXPECT_FALSE(media::AudioMixer::instance().hasOutput());
    EXPECT_FALSE(sound.Play(false, true));
}

TEST_F(OXSoundTest, LoopingPostsEachStartOverAndNothingWithoutAWindow)
{
    COXSound sound;
    PostedMessages window;
    sound.setCallbackWnd(&window);
    ASSERT_TRUE(sound.Open(file("loop.wav", wave16(2, 44100, {1, -1, 2, -2}))));
    sound.Play(true, true);
    // The file holds two stereo frames, so five frames run 1, 2, 1, 2, 1. The sound starts over
    // twice, which accounts for the two messages expected below.
    EXPECT_EQ(render(5), (std::vector<std::int16_t>{1, -1, 2, -2, 1, -1, 2, -2, 1, -1}));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.messages,
              (std::vector<std::uint32_t>{COXSound::kSoundLoopedMessage, COXSound::kSoundLoopedMessage}));

    sound.setCallbackWnd(nullptr);
    // Two more frames pass the loop point again, so a message would be posted if the old window
    // were still kept. The count staying at 2 shows that it is not.
    render(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.messages.size(), 2u);
}

TEST_F(OXSoundTest, NotificationsStillQueuedDieWithThePlayer)
{
    PostedMessages window;
    {
        // The inner scope destroys the player before the event loop runs, while the window
        // outlives both. One sample rendered as two frames has already reached the end, so a
        // notification is waiting when the player goes.
        COXSound sound;
        sound.setCallbackWnd(&window);
        ASSERT_TRUE(sound.Open(file("a.wav", wave16(1, 44100, {7}))));
        sound.Play(false, true);
        render(2);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(OXSoundTest, RefusesWhatIsNoPlayableWave)
{
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty file", QByteArray()},
        {"not RIFF", QByteArray("RIFX\x04\0\0\0WAVE", 12)},
        {"no data chunk", riff(chunk("fmt ", fmtBody(1, 16, 44100)))},
        {"compressed", riff(chunk("fmt ", fmtBody(1, 16, 44100, 2)) + chunk("data", samples16({1})))},
        {"24-bit", riff(chunk("fmt ", fmtBody(1, 24, 44100)) + chunk("data", QByteArray(6, '\0')))},
        {"short format", riff(chunk("fmt ", QByteArray(8, '\1')) + chunk("data", samples16({1})))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        COXSound sound;
        // Each row overwrites the same bad.wav, so the refusal must come from the bytes and not
        // from the name. A refused file must also leave the mixer without an output.
        EXPECT_FALSE(sound.Open(file("bad.wav", row.bytes)));
        EXPECT_FALSE(sound.isOpen());
        EXPECT_FALSE(sound.Play(false, true));
        EXPECT_FALSE(media::AudioMixer::instance().hasOutput());
    }
    COXSound sound;
    EXPECT_FALSE(sound.Open((m_dir.path() + QStringLiteral("/missing.wav")).toStdString()));
    // A FIFO is refused at once, not waited on.
    const QString fifo = m_dir.path() + QStringLiteral("/pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(sound.Open(fifo.toStdString()));

    // A data chunk longer than the file plays the samples there are.
    QByteArray cut = wave16(1, 44100, {5, 6});
    // The file ends with the data chunk's four-byte size and its four bytes of samples, so the
    // eighth byte from the end is the size's low byte. It goes from 4 to 64 while only two samples
    // follow.
    cut[cut.size() - 8] = char(0x40);
    ASSERT_TRUE(sound.Open(file("cut.wav", cut)));
    sound.Play(false, true);
    EXPECT_EQ(leftOf(render(3)), (std::vector<std::int16_t>{5, 6, 0}));
}
