#pragma once
// The progress window of long computations: a modeless window with a bar, a
// percentage and a Cancel button. Cancel does not close the window: it asks
// the computation to stop (cancelled()), and a computation that looks stops
// with what it works on left as it was. While it is up its
// owner (the main window unless a parent is given) is disabled, and every
// position change lets pending events run, so other windows repaint while
// the computation goes on on the same thread.
//
// It is also the model's progress port (model/ports/Progress.h): start creates the
// window with no parent and sets the range, step sets the position, finish
// destroys the window. InstallAsProgressPort registers it.

#include "model/ports/Progress.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>

class QLabel;
class QProgressBar;

namespace editor {

class CProgressDlg : public QDialog, public model::Progress {
public:
    // 0 takes the caption "Wait..." (string 103).
    explicit CProgressDlg(int nCaptionID = 0);
    ~CProgressDlg() override;

    // Disables the owner (the top-level window of `parent`, or the main
    // window) when it is enabled, then shows the window.
    bool Create(QWidget* parent = nullptr);
    // Enables the owner again when this window disabled it, then hides the
    // window. Harmless when the window is not up.
    bool DestroyWindow();
    bool IsCreated() const { return m_bCreated; }

    void SetRange(int nLower, int nUpper);
    // Lets pending events run, moves the bar and updates the percentage.
    // Returns the bar's previous position. Needs the window (IsCreated).
    int SetPos(int nPos);

    // "37%"; a full bar reads "100%", positions past it wrap as the bar
    // does. An empty range (upper equal to lower) reads "0%".
    static QString PercentText(int nLower, int nUpper, int nPos);

    // Registers this window as the model's progress window.
    static void InstallAsProgressPort();

    // Progress
    void start(std::int32_t lower, std::int32_t upper) override;
    void step(std::int32_t position) override;
    void finish() override;
    bool cancelled() const override { return m_bCancelled; }

    // The window stays open: Cancel, Escape and Enter do nothing.
    void accept() override {}
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void ApplyRange();
    static void DispatchPending();
    void ShowPercent(int nPos);

    QProgressBar* m_Progress = nullptr;
    QLabel* m_percent = nullptr;
    int m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    bool m_bParentDisabled = false;
    bool m_bCreated = false;
    bool m_bCancelled = false;
    int m_nPos = 0;
    QPointer<QWidget> m_pParentWnd;
};

} // namespace editor
