#pragma once
// A shared library opened at run time by its soname and kept for the life of
// the process (the sound library runs threads of its own, so nothing is ever
// unloaded). The media and image libraries are opened this way on first
// use: a run that never plays a video or reads a TIFF file never pays for
// loading them, and a machine without one of them still runs, without what
// it gives.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace win {

class SharedLibrary {
public:
    // Opens every library named, in order; empty when one of them is not
    // installed or cannot be loaded (the log "korvantis.libraries" says
    // which and why).
    static std::vector<SharedLibrary> openAll(std::initializer_list<const char*> sonames);

    // A table of functions filled from the libraries named: null when one
    // of them cannot be opened or `resolveAll(libraries, table)` says that
    // a function is missing.
    template <typename Table, typename ResolveAll>
    static std::unique_ptr<const Table> loadTable(std::initializer_list<const char*> sonames, ResolveAll resolveAll)
    {
        const std::vector<SharedLibrary> libraries = openAll(sonames);
        if (libraries.empty())
            return nullptr;
        auto table = std::make_unique<Table>();
        if (!resolveAll(libraries, *table))
            return nullptr;
        return table;
    }

    // Points `function` at the library's function of that name; false (and
    // `function` null) when the library has none.
    template <typename Function>
    bool resolve(Function*& function, const char* name) const
    {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    SharedLibrary(void* handle, const char* soname) : m_handle(handle), m_soname(soname) {}
    void* symbol(const char* name) const;

    void* m_handle;
    std::string m_soname;
};

} // namespace win
