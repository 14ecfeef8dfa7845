#pragma once
// The hint balloon of the editing view, as the view uses it. The balloon
// control itself lives with the editor's controls; the factory installed at
// start-up makes the real one. Without one the view gets a balloon that
// shows nothing.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

class HintBalloon {
public:
    virtual ~HintBalloon() = default;
    // A popup owned by the view's window; false when it cannot be made.
    virtual bool Create(QWidget* parent) = 0;
    // Points; counts only before the first balloon is made.
    virtual void SetFontSize(int points) = 0;
    virtual void SetRollOpen(bool on) = 0;
    virtual void Hide() = 0;
    // Screen pixels; a negative x centres the balloon on |x|. One or two
    // lines separated by "\n".
    virtual void Show(int x, int y, const QString& text) = 0;
};

using HintBalloonFactory = std::function<std::unique_ptr<HintBalloon>()>;
// Returns the previous factory.
HintBalloonFactory setHintBalloonFactory(HintBalloonFactory factory);
// Never null.
std::unique_ptr<HintBalloon> makeHintBalloon();
