/*
 * Loads a whole wave file into one memory block, finds the format and sample data inside it, and
 * copies the samples into a DirectSound buffer. Load runs the chain LoadFileImage, ParseWaveFile,
 * CreateSoundBuffer and FillBuffer, and sets m_bLoaded only when it has all worked. Play, Stop and
 * Release do nothing until then. The file image stays in memory as long as the wave is loaded,
 * because Play copies from it again when the buffer's memory was lost. m_pFormat and m_pData point
 * into that image and are cleared with it.
 */
#include "playback/DirectSoundWave.h"

#include "platform/media/audio/WaveFile.h"
#include "platform/media/audio/WaveFormat.h"
#include "platform/win/RegularFile.h"
#include "platform/win/WinPath.h"

#include <QFile>

#include <algorithm>
#include <cstring>

using namespace media;

namespace {

// No RIFF chunk can describe more than its 32-bit length and the 8 bytes of
// its header.
constexpr std::uint64_t kMaxWaveFileBytes = 8 + std::uint64_t(0xFFFFFFFF);
// A lost buffer that cannot be kept restored is given up after this many
// tries instead of being retried for ever.
constexpr int kMaxRestoreTries = 3;

} // namespace

CDirectSoundWave::CDirectSoundWave()
    : m_bLoaded(0)
    , m_pBuffer(nullptr)
    , m_pFormat(nullptr)
    , m_nDataSize(0)
    , m_pData(nullptr)
    , m_hImage(nullptr)
    , m_nFormatSize(0)
{
}

CDirectSoundWave::~CDirectSoundWave()
{
    // Release does nothing unless a load succeeded, so FreeImage is still needed for an image read
    // without one.
    Release();
    FreeImage();
}

int CDirectSoundWave::Load(const std::string& strPath, IDirectSound* pDirectSound)
{
    if (m_pBuffer != nullptr)
        Release();
    FreeImage();
    m_strPath = strPath;
    if (!LoadFileImage() || pDirectSound == nullptr) {
        FreeImage();
        return 0;
    }
    const WAVEFORMATEX format = decodeWaveFormat(m_pFormat, m_nFormatSize);
    DSBUFFERDESC desc;
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = 0;
    desc.dwBufferBytes = m_nDataSize;
    desc.dwReserved = 0;
    desc.lpwfxFormat = &format;
    if (FAILED(pDirectSound->CreateSoundBuffer(&desc, &m_pBuffer, nullptr))) {
        m_pBuffer = nullptr;
        FreeImage();
        return 0;
    }
    // The buffer is released by hand here: m_bLoaded is still 0, so Release would return at once.
    if (!FillBuffer()) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
        FreeImage();
        return 0;
    }
    m_bLoaded = 1;
    return 1;
}

int CDirectSoundWave::LoadFileImage()
{
    QFile file(win::nativePath(m_strPath));
    if (QString reason; !win::openRegularFile(file, reason))
        return 0;
    const qint64 size = file.size();
    if (size <= 0 || std::uint64_t(size) > kMaxWaveFileBytes)
        return 0;
    FreeImage();
    m_hImage = win::allocBlock(std::size_t(size));
    if (m_hImage == nullptr)
        return 0;
    std::uint8_t* image = win::lockBlock(m_hImage);
    // A short read counts as failure; the block stays allocated until the next FreeImage, which
    // Load calls.
    if (file.read(reinterpret_cast<char*>(image), size) != size)
        return 0;
    return ParseWaveFile();
}

int CDirectSoundWave::ParseWaveFile()
{
    // Cleared first, so a failed parse leaves no pointers or sizes from an earlier image.
    m_pFormat = nullptr;
    m_pData = nullptr;
    m_nDataSize = 0;
    m_nFormatSize = 0;
    if (m_hImage == nullptr)
        return 0;
    const std::uint8_t* image = win::lockBlock(m_hImage);
    const std::optional<WaveChunks> chunks = findWaveChunks(image, win::blockSize(m_hImage));
    if (!chunks)
        return 0;
    m_pFormat = image + chunks->formatOffset;
    m_nFormatSize = chunks->formatSize;
    m_pData = image + chunks->dataOffset;
    m_nDataSize = chunks->dataSize;
    return 1;
}

int CDirectSoundWave::FillBuffer()
{
    if (m_pBuffer == nullptr)
        return 0;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    HRESULT hr = m_pBuffer->lock(0, m_nDataSize, &part1, &bytes1, &part2, &bytes2, 0);
    // Only a lost buffer is retried, with up to three restores and so at most four locks; other
    // errors give up at once.
    for (int tries = 0; FAILED(hr); ++tries) {
        if (hr != DSERR_BUFFERLOST || tries == kMaxRestoreTries || FAILED(m_pBuffer->restore()))
            return 0;
        hr = m_pBuffer->lock(0, m_nDataSize, &part1, &bytes1, &part2, &bytes2, 0);
    }
    // The lock never gives more than was asked for, but the copy trusts
    // neither region beyond the data there is.
    const DWORD first = std::min(bytes1, m_nDataSize);
    std::memcpy(part1, m_pData, first);
    // The lock may split the range in two. With 1000 bytes of data and regions of 600 and 400, the
    // first copy takes bytes 0 to 599 and the second takes 400 bytes from offset 600.
    if (part2 != nullptr)
        std::memcpy(part2, m_pData + first, std::min(bytes2, m_nDataSize - first));
    m_pBuffer->unlock(part1, bytes1, part2, bytes2);
    return 1;
}

void CDirectSoundWave::Play(int bLoop)
{
    if (!m_bLoaded)
        return;
    const DWORD flags = bLoop ? DSBPLAY_LOOPING : 0;
    HRESULT hr = m_pBuffer->Play(0, 0, flags);
    // FillBuffer restores the lost memory and copies the samples again before each new try, up to
    // three times.
    for (int tries = 0; hr == DSERR_BUFFERLOST && tries < kMaxRestoreTries; ++tries) {
        if (!FillBuffer())
            return;
        hr = m_pBuffer->Play(0, 0, flags);
    }
}

void CDirectSoundWave::Stop()
{
    if (m_bLoaded)
        m_pBuffer->Stop();
}

void CDirectSoundWave::Release()
{
    if (!m_bLoaded)
        return;
    FreeImage();
    m_pBuffer->Release();
    m_pBuffer = nullptr;
    m_bLoaded = 0;
}

void CDirectSoundWave::FreeImage()
{
    win::freeBlock(m_hImage);
    m_hImage = nullptr;
    m_pFormat = nullptr;
    m_pData = nullptr;
}
