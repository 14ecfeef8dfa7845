#include "TestSupport.h"

#include "platform/services/UiServices.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

TEST(RecordingUi, ModalRunsNeverBlockAndTakeTheirAnswerFromTheTest)
{
    kvtest::UiRecorderScope scope;
    app::RecordingUi& ui = scope.ui();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("162"));

    // With no answer queued and no hook set, a modal run counts as cancelled.
    EXPECT_EQ(app::ui().runModal(dialog), app::IDCANCEL);
    ui.modalAnswers.push_back(app::IDOK);
    EXPECT_EQ(app::ui().runModal(dialog), app::IDOK);
    // A hook can act on the dialog as a user would; the code given to done becomes the result.
    ui.onModal = [](QDialog& d) { d.done(7); };
    EXPECT_EQ(app::ui().runModal(dialog), 7);
    EXPECT_EQ(ui.modalRuns, (std::vector<QString>{"162", "162", "162"}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(RecordingUi, MessageBoxesAnswerFromTheScriptOrByTheirButtons)
{
    kvtest::UiRecorderScope scope;
    EXPECT_EQ(app::messageBox(QStringLiteral("a")), app::IDOK);
    EXPECT_EQ(app::messageBox(QStringLiteral("b"), app::MB_YESNO), app::IDYES);
    scope.ui().answers.push_back(app::IDNO);
    // The narrow string's byte E9 must be recorded as U+00E9.
    EXPECT_EQ(app::messageBox(std::string("c\xE9"), app::MB_YESNOCANCEL), app::IDNO);
    EXPECT_EQ(scope.ui().texts(), (std::vector<QString>{"a", "b", QStringLiteral("c\u00e9")}));
    EXPECT_EQ(scope.ui().messages[0].caption, QStringLiteral("Korvantis"));
    EXPECT_EQ(scope.ui().messages[0].style, app::MB_OK | app::MB_ICONEXCLAMATION);
}

} // namespace
