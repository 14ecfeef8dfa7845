#pragma once
// Distribution: copies the player files from the program's Player folder into
// the destination folder and writes the project beside them as
// "autorun.kvx", or joins the player body and the project data into one
// stand-alone executable. Every message goes through the UI services.
//
// Paths here are native paths.

#include <QString>

#include <cstdint>
#include <vector>

namespace model {
class CBrimletDoc;
}

namespace distribution {

struct DistributionRequest {
    // The chosen destination file (T); its folder receives the files.
    QString destination;
    std::int32_t player = 0;
    // "Create Stand-alone file" as the dialog returned it; it takes effect
    // only with the standard player.
    bool standAlone = false;
    // From the check: the files the author copies by hand.
    std::int32_t waveCount = 0;
    std::int32_t aviCount = 0;
    // Set when the author did not confirm the destination in the Browse
    // dialog (a destination remembered from before): replacing a file that
    // is there is asked first, as that dialog asks.
    bool askBeforeReplacing = false;
};

class Distributor {
public:
    // `playerFolder` holds the player files ("player.exe", "playerds.exe",
    // "autorun.exe", "autorun.inf", "player.bin").
    Distributor(model::CBrimletDoc& doc, QString playerFolder);

    // The folder the files go into: the destination up to its last slash,
    // or the whole destination when it has none.
    static QString destinationFolder(const QString& destination);
    // The running program's Player folder (core::playerFolder).
    static QString programPlayerFolder();

    // Refuses, before anything is written, a destination that would replace
    // the open project or any other project file, that names a file the
    // distribution writes itself, or whose name autorun.inf cannot hold; asks
    // before replacing when the request says so. Then writes the "Export"
    // profile section, copies, writes the data file or the stand-alone file,
    // and reports. True when everything was made (the success box was shown).
    bool Distribute(const DistributionRequest& request);

    // The most project data a stand-alone file can carry; tests lower it.
    void setStandAloneLimit(std::uint64_t bytes) { m_standAloneLimit = bytes; }

private:
    struct Output;
    static std::vector<Output> outputs(const DistributionRequest& request, bool standAlone, const QString& folder);
    // False after the box that says why not, or after the author said no.
    bool mayWrite(const DistributionRequest& request, const std::vector<Output>& outputs) const;
    QString source(const char* name) const;
    // Copies over an existing target through a new file beside it; a
    // failure is reported and leaves the target as it was. With `program`,
    // the file is the autorun description and is made to name it.
    bool copyPlayerFile(const char* name, const QString& target, const QByteArray& program = {});
    bool writeDataFile(const QString& dataPath);
    bool writeStandAloneFile(const QString& target);

    model::CBrimletDoc& m_doc;
    QString m_playerFolder;
    std::uint64_t m_standAloneLimit;
};

} // namespace distribution
