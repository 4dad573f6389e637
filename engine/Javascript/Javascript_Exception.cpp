// The runtime's error throwers. No script-object code can install a handler in this program,
// so a thrown error ends in the report of an exception without a handler.
#include "engine/Javascript/Javascript_Exception.h"

#include "engine/Code/Code_Error.h"

#include <string>

namespace {

// The text of an error object is its name, ": " and its message; with no handler to take it the
// report follows, its call stack shown by the fatal error itself.
void Unhandled(const char* name, const char* message)
{
    const std::string text = std::string(name) + ": " + (message ? message : "");
    Error_Fatal("Unable to find a handler for exception %s\n%s\n", text.c_str(), "");
}

} // namespace

void JS_ThrowTypeError(const char* message)
{
    Unhandled("TypeError", message);
}

void JS_ThrowRangeError(const char* message)
{
    Unhandled("RangeError", message);
}

void JS_ThrowReferenceError(const char* message)
{
    Unhandled("ReferenceError", message);
}

void JS_ThrowSyntaxError(const char* message)
{
    Unhandled("SyntaxError", message);
}
