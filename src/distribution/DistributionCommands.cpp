#include "distribution/DistributionCommands.h"

#include "distribution/Distributor.h"
#include "distribution/SizeReduction.h"
#include "distribution/dialogs/CheckProjectDlg.h"
#include "distribution/dialogs/PathReplaceDlg.h"
#include "model/BrimletDoc.h"
#include "platform/services/Profile.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

using namespace model;

namespace distribution {

void OnDistributeFiles(CBrimletDoc& doc)
{
    CCheckProjectDlg dlg;
    dlg.m_strPath = win::toUnicode(app::Profile::getString("Export", "Path", {}));
    dlg.m_bStandAlone = app::Profile::getInt("Export", "StandAlone", 0);
    dlg.m_pPageManager = &doc.m_pageManager;
    Distributor distributor(doc, Distributor::programPlayerFolder());
    if (dlg.DoModal() != app::IDOK)
        return;
    DistributionRequest request;
    request.destination = dlg.m_strPath;
    request.player = dlg.m_nPlayer;
    request.standAlone = dlg.m_bStandAlone != 0;
    request.waveCount = dlg.m_nWaveCount;
    request.aviCount = dlg.m_nAviCount;
    // A destination remembered from an earlier distribution (maybe of
    // another project) was never confirmed for this one.
    request.askBeforeReplacing = !dlg.pathChosen();
    distributor.Distribute(request);
}

void OnReduceSize(CBrimletDoc& doc)
{
    const int answer = app::messageBox(
        QStringLiteral("This will remove all unused temporay bitmaps from the project.\nYou will be not able to "
                       "Restore original size/effect of the bitmaps anymore.\nIt is a good idea to make a backup "
                       "copy of the project before you click OK.\nDo you want to continue?"),
        app::MB_OKCANCEL);
    if (answer != app::IDOK)
        return;
    const SizeReduction reduced = ReduceBitmaps(doc.m_pageManager);
    app::messageBox(QStringLiteral("The file was reduced about %1 kB\nNow you can click File - Distribute files to "
                                   "distribute your project.")
                        .arg(reduced.savedBytes / 1024),
                    app::MB_OK);
    // Not marked modified: the reduction reaches disk with the next save, and
    // a following distribution writes it anyway.
    doc.updateAllViews();
}

void OnPathReplace(CBrimletDoc& doc)
{
    CPathReplaceDlg dlg;
    dlg.m_pPageManager = &doc.m_pageManager;
    dlg.DoModal();
    // Every change is made at once; closing without saving must ask, or the
    // author's edits would be lost without a word.
    if (dlg.changeCount() > 0)
        doc.setModifiedFlag();
}

DistributionCommands::DistributionCommands(CBrimletDoc& doc)
{
    onCommandId(ID_DISTRIBUTE_FILES, [&doc] { OnDistributeFiles(doc); });
    onCommandId(ID_REDUCE_SIZE, [&doc] { OnReduceSize(doc); });
    onCommandId(ID_PATH_REPLACE, [&doc] { OnPathReplace(doc); });
}

} // namespace distribution
