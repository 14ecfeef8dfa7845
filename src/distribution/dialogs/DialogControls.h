#pragma once
// The controls the distribution dialogs share how they make: each carries its
// id as its object name.

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QButtonGroup;
class QPushButton;
class QWidget;

namespace distribution {

QString controlName(int controlId);

QPushButton* makePushButton(QWidget* parent, int controlId, const QString& text);

struct RadioButtonSpec {
    int controlId;
    // The member value the button stands for.
    int value;
    const char* text;
};

// Radio buttons in the given screen order, added to `layout`, in a group
// whose ids are their values.
QButtonGroup* makeRadioGroup(QWidget* parent, QBoxLayout* layout, std::initializer_list<RadioButtonSpec> buttons);

} // namespace distribution
