// The real message box takes its icon from the style's icon bits: a style
// without them shows a plain box.

#include "platform/services/UiServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(WidgetUiMessage, TheIconFollowsTheStyle)
{
    const struct {
        unsigned style;
        QMessageBox::Icon icon;
    } rows[] = {
        {app::MB_OK, QMessageBox::NoIcon},
        {app::MB_OKCANCEL, QMessageBox::NoIcon},
        {app::MB_OK | app::MB_ICONEXCLAMATION, QMessageBox::Warning},
        {app::MB_OK | app::MB_ICONSTOP, QMessageBox::Critical},
        {app::MB_YESNO | app::MB_ICONQUESTION, QMessageBox::Question},
        {app::MB_OK | app::MB_ICONINFORMATION, QMessageBox::Information},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        // NoIcon is also the expected value of two rows, so a box that was never found would pass
        // them; the seen flag rules that out.
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        bool seen = false;
        // Armed before the call because messageBox blocks until the box closes. The box's own
        // event loop fires the timer, which reads the icon while the box is still up.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                shown = box->icon();
                // Closing the box lets messageBox return; otherwise the test would hang.
                box->close();
            }
        });
        app::WidgetUi ui;
        ui.messageBox(QStringLiteral("text"), QStringLiteral("Korvantis"), row.style);
        EXPECT_TRUE(seen);
        EXPECT_EQ(shown, row.icon);
    }
}

} // namespace
