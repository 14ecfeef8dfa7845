/*
 * Loads a list of shared libraries at run time and looks functions up in them, logging each miss
 * at info level.
 */
#include "platform/media/SharedLibrary.h"

#include <QLoggingCategory>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcMediaLibraries, "korvantis.media", QtWarningMsg)

namespace media {

std::vector<SharedLibrary> SharedLibrary::openAll(std::initializer_list<const char*> sonames)
{
    std::vector<SharedLibrary> libraries;
    for (const char* soname : sonames) {
        // Lazy binding: only the functions called are ever looked up.
        void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) {
            qCInfo(lcMediaLibraries) << "cannot load" << soname << ":" << ::dlerror();
            // One failure empties the whole result, so callers get either every library, in the
            // order asked, or none.
            return {};
        }
        libraries.push_back(SharedLibrary(handle));
    }
    return libraries;
}

void* SharedLibrary::symbol(const char* name) const
{
    void* address = ::dlsym(m_handle, name);
    if (address == nullptr)
        qCInfo(lcMediaLibraries) << "missing function" << name;
    // Null means the function is missing, so callers test it before calling.
    return address;
}

} // namespace media
