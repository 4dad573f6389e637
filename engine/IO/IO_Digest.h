// The digest and base64 built-ins of texts and files.
#pragma once

// Registers base64_encode, base64_decode and the md5_ and sha1_ families of texts and files.
void IO_RegisterDigestFunctions();
