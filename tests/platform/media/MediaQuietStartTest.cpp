#include "platform/media/audio/AudioMixer.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Starting where there is no sound card writes nothing to the terminal:
// the sound library's search for a card is not the user's business.
TEST(MediaQuietStart, NoSoundCardPrintsNothing)
{
    if (QFile::exists(QStringLiteral("/dev/snd/controlC0")))
        GTEST_SKIP() << "this machine has a sound card";
    const QByteArray oldDriver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "alsa");
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);

    media::AudioMixer& mixer = media::AudioMixer::instance();
    const bool opened = mixer.acquireOutput();
    if (opened)
        mixer.releaseOutput();

    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    qputenv("SDL_AUDIODRIVER", oldDriver);
    capture.seek(0);
    EXPECT_EQ(capture.readAll(), QByteArray());
}

} // namespace
