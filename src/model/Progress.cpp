/*
 * Keeps one replaceable factory for the whole process, built on first use, and calls it for each
 * new progress window.
 */
#include "model/Progress.h"

namespace {
ProgressFactory& factory()
{
    static ProgressFactory f;
    return f;
}
} // namespace

void setProgressFactory(ProgressFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<Progress> makeProgress()
{
    return factory() ? factory()() : nullptr;
}
