// The DirectSound-style device: buffer creation, lock and unlock with the
// wrap-around region, playing through the mixer, and lost buffers.

#include "MediaTestSupport.h"

#include "platform/media/audio/DirectSoundBuffer.h"

#include <cstring>

using namespace media;
using kvmedia::leftOf;
using kvmedia::ManualMixer;
using kvmedia::render;

namespace {

// Gives a test a device on a manually rendered mixer. The destructor body releases the device
// before the mixer member goes, and the mixer's own destructor expects that no output is held. A
// buffer also holds the output, so a test must release its buffers before this scope ends.
struct DeviceScope {
    ManualMixer mixer;
    IDirectSound* ds = nullptr;
    DeviceScope() { EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK); }
    ~DeviceScope()
    {
        if (ds != nullptr)
            ds->Release();
    }
};

// The block size is worked out first because the byte rate is built from it: 16-bit stereo at
// 44100 gives 2 * 16 / 8 = 4 bytes a frame and 176400 bytes a second.
WAVEFORMATEX format(int channels, int bits, std::uint32_t rate)
{
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = std::uint16_t(channels);
    f.wBitsPerSample = std::uint16_t(bits);
    f.nSamplesPerSec = rate;
    f.nBlockAlign = std::uint16_t(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// The caller owns the returned buffer and must release it. The description only points at the
// format; the default argument is a temporary that lives until the full expression with the call
// ends, long enough for the creation here.
IDirectSoundBuffer* makeBuffer(IDirectSound* ds, DWORD bytes, const WAVEFORMATEX& f = format(1, 16, 44100))
{
    DSBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    return buffer;
}

// Fills the buffer from its start. A failed ASSERT returns from this helper only, so the calling
// test goes on with its remaining checks.
void writeAll(IDirectSoundBuffer* buffer, const std::vector<std::uint8_t>& bytes)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(buffer->lock(0, DWORD(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
    // A lock from offset 0 that fits the buffer has nothing to wrap, so the first region must hold
    // every byte; the copy below relies on that.
    ASSERT_EQ(n1, bytes.size());
    std::memcpy(p1, bytes.data(), n1);
    ASSERT_EQ(buffer->unlock(p1, n1, p2, n2), DS_OK);
}

} // namespace

TEST(MediaDirectSound, RefusesWhatItCannotMake)
{
    DeviceScope device;
    const WAVEFORMATEX good = format(2, 16, 44100);
    const WAVEFORMATEX bad = format(2, 24, 44100);
    struct Row {
        const char* name;
        DWORD size;
        DWORD flags;
        DWORD bytes;
        const WAVEFORMATEX* format;
        HRESULT expected;
    };
    // Each refused row spoils one thing and keeps the rest acceptable. The 24-bit row asks for 6
    // bytes, one whole frame of 2 * 24 / 8, so that only the format can be the reason.
    const Row rows[] = {
        {"plain", sizeof(DSBUFFERDESC), 0, 4, &good, DS_OK},
        {"wrong description size", 12, 0, 4, &good, DSERR_INVALIDPARAM},
        {"primary buffer", sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 4, &good, DSERR_INVALIDPARAM},
        {"too small", sizeof(DSBUFFERDESC), 0, 3, &good, DSERR_INVALIDPARAM},
        {"too large", sizeof(DSBUFFERDESC), 0, DSBSIZE_MAX + 1, &good, DSERR_INVALIDPARAM},
        {"no format", sizeof(DSBUFFERDESC), 0, 4, nullptr, DSERR_INVALIDPARAM},
        {"unplayable format", sizeof(DSBUFFERDESC), 0, 6, &bad, DSERR_BADFORMAT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DSBUFFERDESC desc;
        desc.dwSize = row.size;
        desc.dwFlags = row.flags;
        desc.dwBufferBytes = row.bytes;
        desc.lpwfxFormat = row.format;
        // Starts as a non-null dummy, so that a refusal has to clear the pointer itself to pass
        // the check below.
        IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(device.ds->CreateSoundBuffer(&desc, &buffer, nullptr), row.expected);
        EXPECT_EQ(buffer == nullptr, row.expected != DS_OK);
        if (buffer != nullptr)
            buffer->Release();
    }
    EXPECT_EQ(device.ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
}

TEST(MediaDirectSound, LockWrapsAroundAndUnlockWritesBack)
{
    DeviceScope device;
    IDirectSoundBuffer* buffer = makeBuffer(device.ds, 8); // four mono frames
    writeAll(buffer, {1, 0, 2, 0, 3, 0, 4, 0});

    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // Four bytes from offset 6 of 8 run past the end: bytes 6 and 7 are the first region, bytes 0
    // and 1 the second. They are the last and the first frame.
    ASSERT_EQ(buffer->lock(6, 4, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 2u);
    EXPECT_EQ(n2, 2u);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(static_cast<std::uint8_t*>(p1)[0], 4); // the old bytes are there
    EXPECT_EQ(static_cast<std::uint8_t*>(p2)[0], 1);
    // A second lock waits for the first to be given back.
    void* q1 = nullptr;
    DWORD m1 = 0;
    EXPECT_EQ(buffer->lock(0, 2, &q1, &m1, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    // These are the low bytes of the last and the first frame; the high bytes stay 0, so the
    // samples become 40 and 10.
    static_cast<std::uint8_t*>(p1)[0] = 40;
    static_cast<std::uint8_t*>(p2)[0] = 10;
    // Only the written part of the second region goes back.
    EXPECT_EQ(buffer->unlock(p1, n1, p2, 1), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // The two middle frames were outside the lock and keep 2 and 3. The fifth frame is silent
    // because the buffer was not played in a loop.
    EXPECT_EQ(leftOf(render(5)), (std::vector<std::int16_t>{10, 2, 3, 40, 0}));

    struct Row {
        const char* name;
        DWORD offset;
        DWORD bytes;
        DWORD flags;
    };
    const Row refused[] = {
        {"offset at the end", 8, 2, 0},
        {"no bytes", 0, 0, 0},
        {"more than the buffer", 0, 9, 0},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(buffer->lock(row.offset, row.bytes, &p1, &n1, &p2, &n2, row.flags), DSERR_INVALIDPARAM);
    }
    EXPECT_EQ(buffer->unlock(p1, n1, p2, n2), DSERR_INVALIDPARAM); // nothing is locked
    // With this flag the byte count of 0, refused above, no longer matters: the two regions
    // together cover all 8 bytes.
    ASSERT_EQ(buffer->lock(5, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1 + n2, 8u);
    // Giving back zero written bytes is accepted too.
    EXPECT_EQ(buffer->unlock(p1, 0, p2, 0), DS_OK);
    buffer->Release();
}

TEST(MediaDirectSound, PlaysLoopsStopsAndReportsStatus)
{
    DeviceScope device;
    IDirectSoundBuffer* buffer = makeBuffer(device.ds, 6);
    writeAll(buffer, {5, 0, 6, 0, 7, 0});
    // A value no status has, so the 0 expected below must have been written by the call.
    DWORD status = 99;
    ASSERT_EQ(buffer->getStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);

    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    buffer->getStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Three frames are in the buffer, so the fourth rendered one is the first again. That leaves
    // the position at frame 1, which is byte 2 in the check after the stop.
    EXPECT_EQ(leftOf(render(4)), (std::vector<std::int16_t>{5, 6, 7, 5}));
    buffer->Stop();
    DWORD play = 0, write = 0;
    buffer->getCurrentPosition(&play, &write);
    EXPECT_EQ(play, 2u);
    EXPECT_EQ(write, 2u);
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{0}));

    // Played once from where it stopped, it ends and stands at the start.
    buffer->Play(0, 0, 0);
    EXPECT_EQ(leftOf(render(3)), (std::vector<std::int16_t>{6, 7, 0}));
    buffer->getStatus(&status);
    EXPECT_EQ(status, 0u);
    buffer->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    // Positions are bytes: 4 is the third frame, while 6 equals the buffer size and is refused.
    // The refusal leaves the position alone, as the next play starts with 7.
    EXPECT_EQ(buffer->setCurrentPosition(4), DS_OK);
    EXPECT_EQ(buffer->setCurrentPosition(6), DSERR_INVALIDPARAM);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(leftOf(render(2)), (std::vector<std::int16_t>{7, 0}));
    EXPECT_EQ(buffer->Play(0, 1, 0), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST(MediaDirectSound, SuspendedDeviceLosesBuffersUntilGivenBack)
{
    DeviceScope device;
    IDirectSoundBuffer* buffer = makeBuffer(device.ds, 4);
    writeAll(buffer, {9, 0, 9, 0});
    buffer->Play(0, 0, DSBPLAY_LOOPING);

    // The switch is static and belongs to no single device object, so it reaches the buffer that
    // already exists. ManualMixer resets it at both ends of its scope, which keeps a failed test
    // from affecting the next.
    IDirectSound::setDeviceSuspended(true);
    DWORD status = 0;
    buffer->getStatus(&status);
    // The comparison is exact: a lost buffer no longer reports that it plays or loops, although it
    // was looping a moment ago.
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(leftOf(render(1)), (std::vector<std::int16_t>{0}));
    void* p1 = nullptr;
    DWORD n1 = 0;
    EXPECT_EQ(buffer->lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->restore(), DSERR_BUFFERLOST);
    // Creation still succeeds while the device is suspended, but the new buffer is lost from the
    // start.
    IDirectSoundBuffer* bornLost = makeBuffer(device.ds, 4);
    bornLost->getStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);

    IDirectSound::setDeviceSuspended(false);
    EXPECT_EQ(buffer->restore(), DS_OK);
    buffer->getStatus(&status);
    // Restoring does not resume the earlier looping; the buffer has to be played again.
    EXPECT_EQ(status, 0u);
    // The memory was lost: it plays silence until written again.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(leftOf(render(2)), (std::vector<std::int16_t>{0, 0}));
    bornLost->Release();
    buffer->Release();
}

// Works without DeviceScope because the device is released by hand halfway through, while its
// buffer lives on.
TEST(MediaDirectSound, BuffersKeepTheDeviceAlive)
{
    ManualMixer mixer;
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    EXPECT_TRUE(AudioMixer::instance().hasOutput());
    IDirectSoundBuffer* buffer = makeBuffer(ds, 4);
    // The one reference left is the buffer's, so the output stays open until the buffer goes as
    // well.
    EXPECT_EQ(ds->Release(), 1u);
    EXPECT_TRUE(AudioMixer::instance().hasOutput());
    buffer->Release();
    EXPECT_FALSE(AudioMixer::instance().hasOutput());
    // Any non-null device identifier will do here, so the address of a local is enough.
    int notNull = 0;
    EXPECT_EQ(DirectSoundCreate(&notNull, &ds, nullptr), DSERR_INVALIDPARAM);
}
