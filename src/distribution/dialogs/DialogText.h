#pragma once
// Text typed into the distribution dialogs becomes stored bytes in the ANSI
// code page; text the code page cannot hold is refused with a message.

#include <QString>

#include <optional>
#include <string>

namespace distribution {

std::optional<std::string> storedTextFromControl(const QString& typed);

} // namespace distribution
