#pragma once
// Finding a dialog's controls by their ids.

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvtest {

// The child with the id as its object name; a test failure when there is
// none.
template <class T>
T& control(QWidget& dialog, int id)
{
    T* widget = dialog.findChild<T*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return *widget;
}

} // namespace kvtest
