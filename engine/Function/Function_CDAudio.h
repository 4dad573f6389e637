// The CD-audio built-ins: this platform has no CD drive, so each answers a fixed value.
#pragma once

// Registers cd_init ... cd_close_door (part of the sound built-ins' registration).
void Builtins_RegisterCDAudio();
