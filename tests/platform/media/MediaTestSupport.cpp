/*
 * Writes a disc image as a pair of files in a temporary directory. One pass over the tracks fills
 * the sector data and the cue text together, and a running start sector gives each track its index
 * time, so the two files agree.
 */
#include "MediaTestSupport.h"

#include "platform/media/cd/CdDisc.h"

#include <QFile>

namespace kvmedia {

CdImage::CdImage(const std::vector<Track>& tracks)
{
    kvtest::ByteWriter bin;
    QByteArray cue("FILE \"disc.bin\" BINARY\n");
    int start = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const int number = int(i) + 1;
        // Index times are minutes, seconds and sectors at 75 sectors a second: start sector 200
        // becomes 00:02:50.
        const int s = start;
        cue += QStringLiteral("  TRACK %1 %2\n    INDEX 01 %3:%4:%5\n")
                   .arg(number, 2, 10, QLatin1Char('0'))
                   .arg(QLatin1String(tracks[i].audio ? "AUDIO" : "MODE1/2352"))
                   .arg(s / (75 * 60), 2, 10, QLatin1Char('0'))
                   .arg((s / 75) % 60, 2, 10, QLatin1Char('0'))
                   .arg(s % 75, 2, 10, QLatin1Char('0'))
                   .toLatin1();
        for (int sector = 0; sector < tracks[i].sectors; ++sector) {
            for (int frame = 0; frame < media::CdDisc::kFramesPerSector; ++frame) {
                // Both branches write four bytes a frame, so data and audio sectors have the same
                // size.
                if (tracks[i].audio)
                    bin.u16(std::uint32_t(100 * number)).u16(std::uint32_t(sector));
                else
                    bin.u32(0x5A5A5A5A);
            }
        }
        start += tracks[i].sectors;
    }
    QFile binFile(m_dir.path() + QStringLiteral("/disc.bin"));
    EXPECT_TRUE(binFile.open(QIODevice::WriteOnly));
    binFile.write(bin.bytes());
    QFile cueFile(cuePath());
    EXPECT_TRUE(cueFile.open(QIODevice::WriteOnly));
    cueFile.write(cue);
}

} // namespace kvmedia
