#pragma once
// The "Tip of the Day" dialog: one tip per line of the text file
// "tips.txt", shown at start-up unless switched off and by the command
// "Tip of the Day" (111). The profile section "Tip" keeps where the next
// tip starts ("FilePos"), the file's creation time ("TimeStamp"; a new file
// starts again at its top) and the start-up switch ("StartUp", 0 = show).
//
// Constructing the dialog opens the file and reads the next tip; destroying
// it stores the position after that tip, whether or not it was shown.
//
// Tips file: a line whose first character is a blank, a tab, a line end or
// ";" is not a tip; every other line is one, shown as it stands. Lines are
// read 999 characters at a time.

#include <QDialog>

#include <cstdio>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace editor {

class CTipOfTheDayDlg : public QDialog {
public:
    explicit CTipOfTheDayDlg(QWidget* parent = nullptr);
    ~CTipOfTheDayDlg() override;

    // The start-up tip: the dialog runs modally only when it is switched on,
    // and the next tip is taken either way. The application calls it after
    // the main window is shown, unless started for embedding or automation.
    static void ShowTipAtStartup(QWidget* parent = nullptr);
    // Command 111: runs the dialog modally whatever its start-up setting.
    static int ShowTipOfTheDay(QWidget* parent);

    // Where "tips.txt" is read from: the current folder, else beside the
    // program, else the installed data folder (../share/korvantis). Tests
    // and the application may name a file of their own (empty: the search).
    static QString TipsFilePath();
    static void SetTipsFilePath(const QString& path);

    bool ShowsAtStartup() const { return m_bStartup; }
    // The tip as read from the file, line end included; in the ANSI code page.
    const std::string& TipText() const { return m_strTip; }

    // "&Next Tip" (1002).
    void OnNextTipButton();
    // "&Close" (1): the controls into the members, the dialog ends, and the
    // start-up switch is stored. Escape and the close box store nothing.
    void accept() override;

private:
    class TipArea;

    void DoDataExchange(bool bSaveAndValidate);
    void OnInitDialog();
    void GetNextTipString(std::string& strNext);
    void PaintTipArea(QWidget& area);

    bool m_bStartup = true;
    std::string m_strTip;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_pStream{nullptr, &std::fclose};

    TipArea* m_area = nullptr;
    QLabel* m_tip = nullptr;
    QCheckBox* m_startup = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace editor
