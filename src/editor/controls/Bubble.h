#pragma once
// The hint balloon: a small bordered popup with one or two lines of text in
// the tool-tip colours, kept on the desktop near a given screen point, that
// may open with a short roll-down. The editing view owns one, creates it
// with Create(view), sets m_bRollOpen and calls Show and Hide.
//
// All balloons share one font and one row height, made by the first Create.

#include <QBasicTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace editor {

class CBubble : public QWidget {
public:
    // The roll-down timer and its period; each tick adds kRollStep pixels.
    static constexpr int kRollTimer = 1;
    static constexpr int kRollInterval = 8;
    static constexpr int kRollStep = 3;

    CBubble();
    ~CBubble() override;

    // Makes the (hidden) window, owned by `parent`'s top-level window. False
    // when it cannot be made; every later Show then does nothing.
    virtual bool Create(QWidget* parent);
    virtual bool DestroyWindow();
    virtual int GetRowHeight() const;
    virtual void Hide();
    virtual bool IsCreated() const { return m_bCreated; }
    // Points; takes effect only when set before the first balloon is created.
    virtual void SetFontSize(int points);
    // Shows `text` ("\n" splits it into two lines) at (x, y) in screen
    // pixels; a negative x centres the balloon on -x.
    virtual void Show(int x, int y, const QString& text);

    // The window text; setting it sizes the window to the text.
    void SetWindowText(const QString& text);
    QString GetWindowText() const { return m_text; }

    // The handler of the window's timers (kRollTimer: one roll-down step).
    void OnTimer(int nIDEvent);

    bool IsShown() const { return m_bShown; }
    bool IsRolling() const { return m_rollTimer.isActive(); }
    int RolledHeight() const { return m_nRolledHeight; }

    // Animate the opening; set by the owner.
    bool m_bRollOpen = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnSetText(const QString& text);
    static void CreateSharedFont(int points);

    bool m_bShown = false;
    int m_nFontSize = -8;
    bool m_bCreated = false;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nRolledHeight = 0;

    QString m_text;
    QBasicTimer m_rollTimer;
    QPointer<QWidget> m_owner;
};

} // namespace editor
