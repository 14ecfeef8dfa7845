#pragma once
// The About box "About Korvantis": the program's name and version, its
// pictures, and two figures of the machine: the total physical memory
// beside "Free Memory:" and the space left on the file system of the
// current folder beside "Free Disk Space:".

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace editor {

class CAboutBoxDlg : public QDialog {
public:
    // What the box reads from the system; nothing where a figure cannot be read.
    struct SystemFigures {
        std::optional<std::uint64_t> totalMemoryBytes;
        std::optional<std::uint64_t> freeDiskBytes;
        QString diskName; // the mount point of the current folder's file system
    };
    using FiguresSource = std::function<SystemFigures()>;

    explicit CAboutBoxDlg(QWidget* parent = nullptr);

    // CBrimletApp::OnAppAbout: the box, run modally.
    static int ShowAboutBox(QWidget* parent);

    // The figures of this machine.
    static SystemFigures ReadSystemFigures();
    // Tests give figures of their own; an empty source restores the machine's.
    static void SetFiguresSource(FiguresSource source);

    static QString MemoryText(const SystemFigures& figures);
    static QString DiskText(const SystemFigures& figures);

    QString m_strFreeDisk;
    QString m_strMemory;

private:
    void OnInitDialog();
    void DoDataExchange(bool bSaveAndValidate);

    QLabel* m_disk = nullptr;
    QLabel* m_memory = nullptr;
};

} // namespace editor
