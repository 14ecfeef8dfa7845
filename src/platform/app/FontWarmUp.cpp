#include "platform/app/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace app {

FontWarmUp::FontWarmUp() : m_configuration([] { FcInit(); })
{
}

FontWarmUp::~FontWarmUp()
{
    if (m_configuration.joinable())
        m_configuration.join();
}

std::jthread FontWarmUp::fillDatabase()
{
    return std::jthread([this] {
        // Qt reads the configuration itself when it is not read yet; waiting
        // for the worker's reading first has it read once.
        if (m_configuration.joinable())
            m_configuration.join();
        QFontDatabase::families();
    });
}

} // namespace app
