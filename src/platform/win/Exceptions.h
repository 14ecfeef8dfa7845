#pragma once
// The framework's exceptions for documents and their streams.

#include <stdexcept>
#include <string>

namespace win {

// A stream that ends early or holds what cannot be a valid record. The
// framework reports it with its own message and the load fails as a whole.
class ArchiveException : public std::runtime_error {
public:
    enum class Cause { EndOfFile, BadFormat, WriteFailed };
    ArchiveException(Cause cause, const std::string& what)
        : std::runtime_error(what), m_cause(cause) {}
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// Ends an operation after the program has told the user why; the framework
// then shows nothing further.
class UserAbortException : public std::exception {
public:
    const char* what() const noexcept override { return "operation abandoned"; }
};

} // namespace win
