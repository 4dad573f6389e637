// Built-ins of other platforms and services, answering fixed values on this platform.
#pragma once

// The Steam-service family (its own registrar, before the push built-ins).
void Builtins_RegisterSteam();
// Families of the platform registrar, each in its place of the registration order.
void OtherPlatforms_RegisterClickables();
void OtherPlatforms_RegisterOpenFeint();
void OtherPlatforms_RegisterAnalyticsAndTiles();
// The extension stubs and the other platforms' names.
void OtherPlatforms_RegisterStubs();
