/*
 * Converts typed text to stored bytes; when that fails, it shows the text in a message and returns
 * an empty optional, which tells the caller to stop.
 */
#include "distribution/dialogs/DialogText.h"

#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

namespace distribution {

std::optional<std::string> storedTextFromControl(const QString& typed)
{
    std::optional<std::string> stored = win::fromUnicode(typed);
    if (!stored)
        app::messageBox(QStringLiteral("The text \"%1\" holds characters that a project cannot store.\n"
                                       "Please use other characters.")
                            .arg(typed));
    return stored;
}

} // namespace distribution
