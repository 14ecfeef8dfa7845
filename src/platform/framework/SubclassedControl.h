#pragma once
// A control of the program's own class that a dialog template places
// (ControlKind::Custom). After the dialog has given it its place from the
// template, the control finishes its own set-up, as the platform's
// subclassing lets a control do.

namespace app {

class SubclassedControl {
public:
    virtual ~SubclassedControl() = default;
    virtual void PreSubclassWindow() = 0;
};

} // namespace app
