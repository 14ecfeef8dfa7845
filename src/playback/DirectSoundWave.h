#pragma once
// One wave file played through a DirectSound-style secondary buffer: the
// whole file is read into memory, a buffer of its format and data size is
// made and filled, and it plays once or looping. A buffer whose memory was
// lost is restored and refilled when it is played.

#include "platform/media/audio/DirectSound.h"
#include "platform/media/audio/DirectSoundBuffer.h"
#include "platform/win/MemoryBlock.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CDirectSoundWave {
public:
    CDirectSoundWave();
    virtual ~CDirectSoundWave();
    CDirectSoundWave(const CDirectSoundWave&) = delete;
    CDirectSoundWave& operator=(const CDirectSoundWave&) = delete;

    // `strPath` is a stored (Windows-form) path. 1 when the buffer was made
    // and filled; 0 on any failure, which leaves no buffer and no image.
    int Load(const std::string& strPath, media::IDirectSound* pDirectSound);
    // From the buffer's current position; only while loaded.
    void Play(int bLoop);
    // Only while loaded; the position stays where it stopped.
    void Stop();
    // Frees the image and releases the buffer; the data size and the path
    // stay.
    void Release();
    // 1 when the data was copied into the buffer (restoring a lost one).
    int FillBuffer();
    // 1 when m_strPath was read whole and parsed.
    int LoadFileImage();
    // 1 when both a format and a data chunk were found in the image.
    int ParseWaveFile();

    std::int32_t m_bLoaded;
    std::string m_strPath;
    media::IDirectSoundBuffer* m_pBuffer;
    // Into the image: the data of the "fmt " chunk, m_nFormatSize bytes.
    const std::uint8_t* m_pFormat;
    std::uint32_t m_nDataSize;
    // Into the image: the data of the "data" chunk, m_nDataSize bytes.
    const std::uint8_t* m_pData;
    win::MemoryHandle m_hImage;
    std::size_t m_nFormatSize;

private:
    void FreeImage();
};
