#include "platform/win/SharedLibrary.h"

#include <QLoggingCategory>

#include <dlfcn.h>

// Each library is tried once per process; why one is missing is told at the
// info level ("korvantis.libraries.info=true"), so a machine without a medium
// starts quietly.
Q_LOGGING_CATEGORY(lcSharedLibraries, "korvantis.libraries", QtWarningMsg)

namespace win {

std::vector<SharedLibrary> SharedLibrary::openAll(std::initializer_list<const char*> sonames)
{
    std::vector<SharedLibrary> libraries;
    for (const char* soname : sonames) {
        // Lazy binding: only the functions called are ever looked up.
        void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) {
            qCInfo(lcSharedLibraries, "cannot load %s: %s", soname, ::dlerror());
            return {};
        }
        libraries.push_back(SharedLibrary(handle, soname));
    }
    return libraries;
}

void* SharedLibrary::symbol(const char* name) const
{
    void* address = ::dlsym(m_handle, name);
    if (address == nullptr)
        qCInfo(lcSharedLibraries, "%s has no function %s", m_soname.c_str(), name);
    return address;
}

} // namespace win
