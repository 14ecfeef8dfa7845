#pragma once
// The scoped installer of a set of services: every set of services of the
// program (AppServices, ModelServices) is a struct whose members are
// installed by a function that swaps in those that are set and returns what
// they replaced. The scope installs a set for its life, then puts back what
// it replaced.

#include <utility>

namespace app {

// The installing functions' step for one member: a member that is set takes
// the installed one's place, and the installed one comes back in it.
template <class T>
void swapIfSet(T& fresh, T& installed)
{
    if (fresh)
        std::swap(fresh, installed);
}

template <class Services, Services (*Install)(Services)>
class ScopedServices {
public:
    explicit ScopedServices(Services services) : m_replaced(Install(std::move(services))) {}
    ~ScopedServices() { Install(std::move(m_replaced)); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services m_replaced;
};

} // namespace app
