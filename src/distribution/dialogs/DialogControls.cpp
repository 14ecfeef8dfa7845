/*
 * Builds push buttons and radio groups owned by the given parent, each widget carrying its decimal
 * control id as object name.
 */
#include "distribution/dialogs/DialogControls.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace distribution {

QString controlName(int controlId)
{
    return QString::number(controlId);
}

QPushButton* makePushButton(QWidget* parent, int controlId, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(controlName(controlId));
    return button;
}

QButtonGroup* makeRadioGroup(QWidget* parent, QBoxLayout* layout, std::initializer_list<RadioButtonSpec> buttons)
{
    auto* group = new QButtonGroup(parent);
    for (const RadioButtonSpec& spec : buttons) {
        auto* button = new QRadioButton(QString::fromLatin1(spec.text), parent);
        button->setObjectName(controlName(spec.controlId));
        // The value becomes the group id, so checkedId() gives the chosen value directly; -1 would
        // make Qt pick an id itself.
        group->addButton(button, spec.value);
        layout->addWidget(button);
    }
    return group;
}

} // namespace distribution
