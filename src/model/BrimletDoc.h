#pragma once
// The project document: the project's settings, its page manager with every
// page and object, the comment window, and the project file.

#include "model/PageManager.h"
#include "model/ProjectSettings.h"
#include "model/ports/CommentWindow.h"
#include "platform/framework/Document.h"

#include <array>
#include <cstdint>
#include <vector>
#include <memory>
#include <string>

class QTemporaryFile;

namespace core {
class Archive;
}

namespace model {

// The project settings are the document's base (ProjectSettings.h).
class CBrimletDoc : public app::Document, public ProjectSettings {
public:
    CBrimletDoc();
    ~CBrimletDoc() override;

    // The project's title for the player window; the framework's document
    // title (the file name) keeps its own member.
    using ProjectSettings::m_strTitle;

    // The document record of the project file.
    virtual void Serialize(core::Archive& ar);

    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;

    // The undo ring: snapshots of one page's objects.
    void SaveUndo(CPage* page);
    int Undo(CPage* page);
    int Redo(CPage* page);
    void ClearUndo();

    void RunProject();
    void TestCurrentPage();

    void OnTileBackground();
    bool OnUpdateTileBackground() const;
    void OnDeleteBackground();
    void OnGeneralSettings();
    void OnComments();

    // Where Run and Test current page write their test-run files: the
    // user's runtime folder, else the cache folder.
    static QString TestRunFolder();
    // The open document whose project holds the page (a listed page, the
    // master page or the master top layer); null when none does.
    static CBrimletDoc* DocumentOfPage(const CPage* page);

    struct UndoSnapshot {
        // Copies that never change: one copy stands in every snapshot of
        // its object taken while no edit changed the object.
        std::vector<std::shared_ptr<const CGraphicObject>> objects;
        // The page the snapshot was taken of (its id), 0 for none since the
        // ring was last emptied: an empty list, a never-filled slot and a
        // snapshot of another page look alike otherwise.
        std::uint64_t pageId = 0;
    };
    std::array<UndoSnapshot, 4> m_undoLists;
    std::int32_t m_nUndoSlot = 1;
    CPage* m_pUndoPage = nullptr;
    std::uint64_t m_nUndoPageId = 0;
    std::int32_t m_nUndoDepth = 0;
    std::unique_ptr<CommentWindow> m_commentDlg;
    CPageManager m_pageManager;
    std::string m_strComments;
    std::int32_t m_bShowComments = 0;

protected:
    void readDocument(QIODevice& file, std::uint64_t size) override;
    void writeDocument(QIODevice& device) override;

private:
    // Every document that exists, for DocumentOfPage.
    static std::vector<CBrimletDoc*>& OpenDocuments();
    void store(core::Archive& ar);
    void load(core::Archive& ar);
    // Writes a new test-run file, removed with the returned object; null
    // (after a message) when it cannot.
    std::unique_ptr<QTemporaryFile> writeTestRunFile();
    void runPlayer(bool fromCurrentPage);
    UndoSnapshot& undoSlot(int slot) { return m_undoLists[std::size_t(slot - 1)]; }
    // The undo page when it is still a page of the project.
    bool undoPageExists() const;
    void takeSnapshot(CPage* page);
    void restoreSlot(CPage* page);
    bool holdsSnapshotOfUndoPage(int slot) { return undoSlot(slot).pageId == m_nUndoPageId; }
    // The slot last written or restored: a page's objects that still equal
    // its copies share them in the next snapshot.
    std::int32_t m_nUndoMatchSlot = 1;
};

} // namespace model
