// The disc-image reader: any bytes as a cue sheet beside a small bin file,
// its table of contents walked and every track's first sector read.

#include "FuzzSupport.h"

#include "platform/media/cd/CdDisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    const QString cue = kvfuzz::writeTempFile(data, size, ".cue");
    // Cue sheets name their data file; the usual names are there.
    static const bool binsWritten = [&] {
        const QDir dir = QFileInfo(cue).dir();
        for (const char* name : {"disc.bin", "DISC.BIN", "track.bin", "a.bin"}) {
            QFile bin(dir.filePath(QString::fromLatin1(name)));
            if (bin.open(QIODevice::WriteOnly))
                bin.write(QByteArray(media::CdDisc::kSectorBytes * 20, '\x11'));
        }
        return true;
    }();
    (void)binsWritten;
    if (std::unique_ptr<media::CdDisc> disc = media::CdDisc::open(cue)) {
        std::vector<std::uint8_t> sector(media::CdDisc::kSectorBytes);
        for (const media::CdDisc::Track& track : disc->tracks()) {
            disc->trackAt(track.start);
            disc->readAudio(track.start, 1, sector.data());
        }
        disc->track(1);
        disc->trackAt(disc->leadOut());
    }
    return 0;
}
