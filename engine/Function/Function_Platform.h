// The platform's built-ins: what the device is and does, and the services it offers.
#pragma once

// Registers the platform's families in their fixed order (the digests follow it).
void Builtins_RegisterPlatform();
