// Errors the object runtime raises from native code.
#pragma once

// Throws a TypeError with the message. This program carries no try handlers for script objects,
// so every throw is unhandled: it stops the program with the unhandled-exception report.
void JS_ThrowTypeError(const char* message);
// The same for a RangeError.
void JS_ThrowRangeError(const char* message);
// The same for a ReferenceError.
void JS_ThrowReferenceError(const char* message);
// The same for a SyntaxError.
void JS_ThrowSyntaxError(const char* message);
