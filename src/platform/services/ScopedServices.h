#pragma once
// How a set of services is installed. Every set of the program
// (AppServices, ModelServices) is a struct that lists its members in
// members(); its installing function swaps in the members that are set and
// returns what they replaced. The scope installs a set for its life and then
// puts back exactly what it replaced, an absent service included.

#include <tuple>
#include <utility>

namespace app {

// Bit i stands for the i-th member of Services::members().
template <class Services>
unsigned setMembers(const Services& services)
{
    unsigned mask = 0;
    unsigned bit = 1;
    std::apply([&](auto... member) { ((mask |= static_cast<bool>(services.*member) ? bit : 0u, bit <<= 1), ...); },
               Services::members());
    return mask;
}

// Swaps the members of `fresh` that are set, and those `force` names, with
// the installed ones; `fresh` then holds what they replaced.
template <class Services>
void swapServices(Services& fresh, Services& installed, unsigned force)
{
    const unsigned mask = setMembers(fresh) | force;
    unsigned bit = 1;
    std::apply(
        [&](auto... member) {
            ((((mask & bit) != 0 ? std::swap(fresh.*member, installed.*member) : void()), bit <<= 1), ...);
        },
        Services::members());
}

// `Install(services, force)` installs the members that are set and those
// `force` names, and returns what they replaced.
template <class Services, Services (*Install)(Services, unsigned)>
class ScopedServices {
public:
    explicit ScopedServices(Services services)
        : m_installed(setMembers(services)), m_replaced(Install(std::move(services), 0))
    {
    }
    ~ScopedServices() { Install(std::move(m_replaced), m_installed); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    unsigned m_installed;
    Services m_replaced;
};

} // namespace app
